#!/usr/bin/env bash
# The table of the README's section "The model": the program against an exact integration of its
# own model, for five asteroids of the real catalogue over 10, 100 and 999 years (two of them also
# backwards), one run after the other. Prints the table in Markdown; takes about five minutes.
# Usage: bench/reference.sh [catalogue]   (default: the real MPC catalogue beside the project)
set -euo pipefail
cd "$(dirname "$0")/.."
catalogue=${1:-../shared/data/NEA.txt}
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DZORVANT2_WERROR=ON >/dev/null
cmake --build build --target zorvant2 bench_reference >/dev/null

# 00433 Eros: never near a planet in these spans, so the bare drift-kick-drift step shows.
# 99942 Apophis: 2029 April 13 at 6 Earth radii, and approaches within a few Hill radii since.
# K02A29A 2002 AA29: the Earth's horseshoe companion, slow and close to the Earth's orbit.
# 03200 Phaethon: perihelion at 0.14 AU, e = 0.89, the fastest passage by the Sun of the set.
# 01862 Apollo: crosses the orbits of Venus, the Earth and Mars.
cases=(
  "00433 10" "00433 100" "00433 999" "00433 -10" "00433 -100" "00433 -999"
  "99942 10" "99942 100" "99942 999" "99942 -10" "99942 -100" "99942 -999"
  "K02A29A 10" "K02A29A 100" "K02A29A 999"
  "03200 10" "03200 100" "03200 999"
  "01862 10" "01862 100" "01862 999"
)

echo "| Asteroid | T (years) | step h (years) | largest difference seen from the Earth | at the end | approaches logged / exact | time, largest difference | distance, largest difference | exact path, 1e-15 against 1e-17 | reference (s) |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  build/bench_reference $c --catalogue "$catalogue" --row
done
