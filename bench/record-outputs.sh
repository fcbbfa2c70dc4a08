#!/usr/bin/env bash
# Records what the program writes, to compare two builds byte for byte (diff -r):
#   bench/record-outputs.sh BINARY OUTDIR [NEA.txt]
# the survey CSVs of the whole catalogue over +-100 years and nine dialogue sessions (long runs
# forwards and backwards, two-encounter steps, a second run and asteroid in one session, a hand
# entry), each in a folder of its own with the catalogue as nea.dat: console, .xyz and .clo.
set -euo pipefail
bin=$(realpath "$1"); out=$2; mkdir -p "$out"
nea=$(realpath "${3:-$(dirname "$0")/../../shared/data/NEA.txt}")
session() {  # name desig-input answers...
  local name=$1; shift
  local dir; dir=$(mktemp -d)
  cp "$nea" "$dir/nea.dat"
  (cd "$dir" && printf "$*" | timeout 1200 "$bin" > console.txt 2>&1 || echo "status $?" >> console.txt)
  mkdir -p "$out/$name"
  cp "$dir"/console.txt "$out/$name/"
  cp "$dir"/*.xyz "$dir"/*.clo "$out/$name/" 2>/dev/null || true
  rm -rf "$dir"
}
session apophis_p999 '99942\n999\n0.05\nn\n7\n' &
session apophis_m999 '99942\n-999\n0.05\nn\n7\n' &
session phaethon_m999 '03200\n-999\n0.05\nn\n7\n' &
session icarus_m999 '01566\n-999\n0.05\nn\n7\n' &
session apollo_m300 '01862\n-300\n0.05\nn\n7\n' &
session k17da9n_m999 'K17DA9N\n-999\n0.05\nn\n7\n' &
session k02a29a_twice 'K02A29A\n100\n0.05\nn\n5\n-200\n0.1\nn\n6\nK02A29A\n50\n0.02\nn\n7\n' &
session eros_m500 '00433\n-500\n0.05\nn\n7\n' &
session hand '1\n1.1\n0.3\n5\n40\n70\n10\n2451545\nmy rock\n200\n0.05\nn\n7\n' &
"$bin" approaches --span 100 --catalogue "$nea" --output "$out/survey_p100.csv" > "$out/survey_p100.out" 2>&1 &
"$bin" approaches --span -100 --catalogue "$nea" --output "$out/survey_m100.csv" > "$out/survey_m100.out" 2>&1 &
wait
