// Times one catalogue search over 1.5 million lines: 75 copies of the real MPC catalogue of
// near-Earth asteroids, searched for the designation of its last line.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "dialogue/catalogue.h"
#include "dialogue/console_output.h"

namespace {

constexpr int kCopies = 75;       // copies of the real catalogue, 20,060 lines each
constexpr int kWarmSearches = 5;  // searches timed after the first one

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(ZORVANT2_SOURCE_DIR) / ".." / "shared" / "data" / "NEA.txt";
  if (!fs::exists(real)) {
    std::printf("bench_catalogue: %s is absent; nothing measured\n", real.c_str());
    return 0;
  }
  std::ifstream in(real, std::ios::binary);
  const std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t last_line = catalogue.rfind('\n', catalogue.size() - 2) + 1;
  const std::string desig = catalogue.substr(last_line, zorvant::kDesigWidth);

  const fs::path folder = fs::temp_directory_path() / ("zorvant2-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path big = folder / "nea.dat";
  {
    std::ofstream out(big, std::ios::binary);
    for (int copy = 0; copy < kCopies; ++copy) out << catalogue;
  }
  const long long lines = std::count(catalogue.begin(), catalogue.end(), '\n') * kCopies;

  std::ostringstream console;  // the echo of every match, kept off the terminal
  zorvant::set_console_out(&console);
  auto search_seconds = [&] {
    zorvant::Astelem asteroid;
    console.str("");
    const auto start = std::chrono::steady_clock::now();
    zorvant::search_catalogue_file(big.string(), desig, asteroid);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
  };
  const double first = search_seconds();
  double best = first, total = 0.0;
  for (int k = 0; k < kWarmSearches; ++k) {
    const double seconds = search_seconds();
    best = std::min(best, seconds);
    total += seconds;
  }
  zorvant::set_console_out(nullptr);
  std::printf("bench_catalogue: %lld lines, %.1f MB, designation \"%s\" (%d matches)\n", lines,
              fs::file_size(big) / 1e6, desig.c_str(), kCopies);
  std::printf("  first search %.3f s; warm: best %.3f s, mean %.3f s over %d\n", first, best,
              total / kWarmSearches, kWarmSearches);
  fs::remove_all(folder);
  return 0;
}
