// Times catalogue searches over 1.5 million lines: 75 copies of the real MPC catalogue of near-Earth
// asteroids, searched for the designation field of its last line (every line after the first copy's
// match is held against that field alone), for that asteroid's name, and for an answer that no line
// answers (every line held against every rule).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "common/console_output.h"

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

  std::string name = catalogue.substr(last_line + 166, 28);
  name = name.substr(name.find(')') + 1);
  name = name.substr(name.find_first_not_of(' '));
  name = name.substr(0, name.find_last_not_of(' ') + 1);

  std::ostringstream console;  // the echo of every match, kept off the terminal
  zorvant::set_console_out(&console);
  auto search_seconds = [&](const std::string& answer, long long& matches) {
    zorvant::Astelem asteroid;
    console.str("");
    const auto start = std::chrono::steady_clock::now();
    matches = zorvant::search_catalogue_file(big.string(), answer, asteroid).matching;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
  };
  std::printf("bench_catalogue: %lld lines, %.1f MB\n", lines, static_cast<double>(fs::file_size(big)) / 1e6);
  for (const std::string& answer : {desig, name, std::string("nosuchrock")}) {
    long long matches = 0;
    const double first = search_seconds(answer, matches);
    double best = first, total = 0.0;
    for (int k = 0; k < kWarmSearches; ++k) {
      const double seconds = search_seconds(answer, matches);
      best = std::min(best, seconds);
      total += seconds;
    }
    std::printf("  \"%s\" (%lld matches): first search %.3f s; warm: best %.3f s, mean %.3f s over %d\n",
                answer.c_str(), matches, first, best, total / kWarmSearches, kWarmSearches);
  }
  zorvant::set_console_out(nullptr);
  fs::remove_all(folder);
  return 0;
}
