// The table's frame, units and time scale against the published DE430 starting states, and its GM
// against the published DE430/DE431 values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/constants.h"
#include "ephemeris/data_files.h"
#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {
namespace {

constexpr double kDe430EpochJd = 2440400.5;       // the DE430 starting states' epoch, TDB
constexpr double kBarycentreToleranceKm = 0.2;    // the Earth-Moon barycentre and the Moon
constexpr double kPlanetToleranceKm = 15.0;       // the Sun and the planets

// The rows of a whitespace-separated table (name, then numbers); lines starting with '#' skipped.
std::map<std::string, std::vector<double>> read_rows(const std::filesystem::path& file) {
  std::map<std::string, std::vector<double>> rows;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    for (double value; fields >> value;) rows[name].push_back(value);
  }
  return rows;
}

double distance_km(const Vec3& a, const std::vector<double>& row) {
  return norm(a - Vec3{row[0], row[1], row[2]}) * kKmPerAu;
}

TEST(EphemerisFrame, MatchesTheDe430StartingStates) {
  const auto file = testing::shared_data_file("de430_initial_conditions.txt");
  if (file.empty()) GTEST_SKIP() << "../shared/data/de430_initial_conditions.txt is absent";
  const auto rows = read_rows(file);
  std::string problem;
  const auto table = SolarSystemTable::build(kDe430EpochJd, kDe430EpochJd, &problem);
  ASSERT_TRUE(table) << problem;
  BodyStates s;
  table->states(kDe430EpochJd, s);
  const auto at = [&](Body body) { return s.position[static_cast<std::size_t>(body)]; };

  const double earth_gm = kBodyGm[static_cast<std::size_t>(Body::earth)];
  const double moon_gm = kBodyGm[static_cast<std::size_t>(Body::moon)];
  const Vec3 barycentre =
      (1.0 / (earth_gm + moon_gm)) * (earth_gm * at(Body::earth) + moon_gm * at(Body::moon));
  EXPECT_LT(distance_km(barycentre, rows.at("EMB")), kBarycentreToleranceKm);
  EXPECT_LT(distance_km(at(Body::moon) - at(Body::earth), rows.at("Moon(geocentric)")),
            kBarycentreToleranceKm);

  const std::pair<const char*, Body> planets[] = {
      {"Sun", Body::sun},         {"Mercury", Body::mercury}, {"Venus", Body::venus},
      {"Mars", Body::mars},       {"Jupiter", Body::jupiter}, {"Saturn", Body::saturn},
      {"Uranus", Body::uranus},   {"Neptune", Body::neptune}, {"Pluto", Body::pluto}};
  for (const auto& [name, body] : planets)
    EXPECT_LT(distance_km(at(body), rows.at(name)), kPlanetToleranceKm) << name;
}

TEST(EphemerisFrame, VelocitiesAreInAuPerDay) {
  const auto file = testing::shared_data_file("de430_initial_conditions.txt");
  if (file.empty()) GTEST_SKIP() << "../shared/data/de430_initial_conditions.txt is absent";
  const auto rows = read_rows(file);
  std::string problem;
  const auto table = SolarSystemTable::build(kDe430EpochJd, kDe430EpochJd, &problem);
  ASSERT_TRUE(table) << problem;
  BodyStates s;
  table->states(kDe430EpochJd, s);
  constexpr double kToleranceKmPerSecond = 1e-4;
  const std::pair<const char*, Body> bodies[] = {
      {"Sun", Body::sun}, {"Mercury", Body::mercury}, {"Jupiter", Body::jupiter}};
  for (const auto& [name, body] : bodies) {
    const auto& row = rows.at(name);
    const Vec3 published{row[3], row[4], row[5]};
    EXPECT_LT(norm(s.velocity[static_cast<std::size_t>(body)] - published) * kKmPerAu / kSecondsPerDay,
              kToleranceKmPerSecond)
        << name;
  }
}

TEST(EphemerisConstants, GmAreThePublishedValues) {
  const auto file = testing::shared_data_file("de431_gm.txt");
  if (file.empty()) GTEST_SKIP() << "../shared/data/de431_gm.txt is absent";
  const auto rows = read_rows(file);
  for (int b = 0; b < kBodyCount; ++b) {
    const auto row = rows.find(kBodyName[static_cast<std::size_t>(b)]);
    ASSERT_NE(row, rows.end()) << kBodyName[static_cast<std::size_t>(b)];
    EXPECT_EQ(kBodyGm[static_cast<std::size_t>(b)], row->second.at(0))
        << kBodyName[static_cast<std::size_t>(b)];
  }
}

}  // namespace
}  // namespace zorvant::ephemeris
