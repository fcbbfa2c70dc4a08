// The precise model's ephemeris table: what building it costs per year of span (the fastest of a
// few builds, as other work on the machine slows some), and what one reading of every body's
// position (or state) costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ephemeris/solar_system_table.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStartJd = 2451545.0;  // J2000, TDB
constexpr double kSpanYears[] = {1.0, 10.0, 100.0, 999.0};
constexpr double kJulianYearDays = 365.25;
constexpr int kReadings = 2000000;
constexpr int kBuilds = 3;  // builds per span; the fastest counts

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace zorvant::ephemeris;
  std::string problem;
  for (const double years : kSpanYears) {
    double elapsed = 1e300;
    for (int build = 0; build < kBuilds; ++build) {
      const auto start = Clock::now();
      const auto table =
          SolarSystemTable::build(kStartJd, kStartJd + years * kJulianYearDays, &problem);
      elapsed = std::min(elapsed, seconds_since(start));
      if (!table) {
        std::printf("build failed: %s\n", problem.c_str());
        return 1;
      }
    }
    std::printf("build for %6.0f years: %8.1f ms (%.2f ms per year of span)\n", years, elapsed * 1e3,
                elapsed * 1e3 / years);
  }
  const auto table = SolarSystemTable::build(kStartJd, kStartJd + 100.0 * kJulianYearDays, &problem);
  std::array<zorvant::Vec3, kBodyCount> positions;
  BodyStates states;
  double checksum = 0.0;
  const double step = (table->last_jd() - table->first_jd()) / kReadings;
  auto start = Clock::now();
  for (int i = 0; i < kReadings; ++i) {
    table->positions(table->first_jd() + i * step, positions);
    checksum += positions[4].x;
  }
  const double per_position = seconds_since(start) / kReadings;
  start = Clock::now();
  for (int i = 0; i < kReadings; ++i) {
    table->states(table->first_jd() + i * step, states);
    checksum += states.velocity[4].x;
  }
  const double per_state = seconds_since(start) / kReadings;
  std::printf("positions() of all %d bodies: %.0f ns; states(): %.0f ns (checksum %.3f)\n",
              kBodyCount, per_position * 1e9, per_state * 1e9, checksum);
  return 0;
}
