// The listing of a run's close approaches on the console: its columns, its numbers, NONE.
#include "dialogue/approach_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/constants.h"

namespace zorvant {
namespace {

constexpr double kEpoch = 2458666.5;       // 2019-07-02 00:00, Julian Day
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kJupiterRadiusKm = 71492.0;
constexpr std::size_t kLastColumn = 80;    // a console line, its leading blank included

Approach approach(double t_years, double km, double radius_km, double speed, int code,
                  bool collision = false) {
  Approach a;
  a.t_years = t_years;
  a.distance_au = km * kAuPerKm;
  a.planet_radius_au = radius_km * kAuPerKm;
  a.speed_km_s = speed;
  a.energy = 0.5;
  a.planet_code = code;
  a.collision = collision;
  return a;
}

TEST(ApproachListing, NoneWhenTheRunFoundNoApproach) {
  EXPECT_EQ(approach_listing({}, kEpoch),
            (std::vector<std::string>{
                "CLOSE APPROACHES WITHIN 2.1 HILL RADII (TIMES TT, LD: LUNAR DISTANCES)", "NONE"}));
}

TEST(ApproachListing, OneAlignedLineEachInTheOrderFound) {
  // Apophis's passage of 2029 April 13, 21:45 TT (JD 2462240.406), then a far one of Jupiter
  // (9 digits of km) and a collision with the Earth faster than the close-approach file shows.
  const double t_apophis = (2462240.406 - kEpoch) / kDaysPerYear;
  const std::vector<Approach> found = {
      approach(t_apophis, 38012.0, kEarthRadiusKm, 7.42, 3),
      approach(40.0, 111234567.0, kJupiterRadiusKm, 0.47, 5),
      approach(-2.5, 1343.0, kEarthRadiusKm, 412.64, 3, true),
  };
  const std::vector<std::string> lines = approach_listing(found, kEpoch);
  ASSERT_EQ(lines.size(), 5u);
  // The values stand under their heads, right-aligned but for the date and the planet.
  EXPECT_EQ(lines[1], "DATE       TIME  JD           PLANET  DIST (KM)    RADII    LD   KM/S");
  EXPECT_EQ(lines[2], "2029-04-13 21:45 2462240.4060 Earth       38012     5.96  0.10   7.42");
  EXPECT_EQ(lines[3], "2059-07-02 00:00 2473276.5000 Jupiter 111234567  1555.90         0.47");
  EXPECT_EQ(lines[4], "2016-12-30 21:00 2457753.3750 Earth        1343     0.21  0.00 412.64 COLLISION");
  for (const std::string& line : lines) EXPECT_LE(1 + line.size(), kLastColumn) << line;
}

}  // namespace
}  // namespace zorvant
