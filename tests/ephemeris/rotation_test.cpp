// The rotation between the ecliptic of J2000 and the axes of the ICRF.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {
namespace {

constexpr double kObliquityRadians = 84381.448 / 3600.0 * std::numbers::pi / 180.0;

TEST(EclipticRotation, RoundTripsAndKeepsLengths) {
  for (const Vec3 v : {Vec3{1.0, 0.0, 0.0}, Vec3{0.3, -1.2, 0.7}, Vec3{-2.5, 4.0, -9.0}}) {
    const Vec3 back = icrf_to_ecliptic(ecliptic_to_icrf(v));
    EXPECT_NEAR(norm(back - v), 0.0, 1e-15 * norm(v));
    EXPECT_NEAR(norm(ecliptic_to_icrf(v)), norm(v), 1e-15 * norm(v));
  }
}

TEST(EclipticRotation, TheEclipticPoleAndTheEquinox) {
  // The ecliptic's north pole lies at right ascension 18 h, declination 90 deg - eps0.
  const Vec3 pole = ecliptic_to_icrf({0.0, 0.0, 1.0});
  EXPECT_NEAR(pole.x, 0.0, 1e-16);
  EXPECT_NEAR(pole.y, -std::sin(kObliquityRadians), 1e-16);
  EXPECT_NEAR(pole.z, std::cos(kObliquityRadians), 1e-16);
  // The equinox is the x axis of both.
  const Vec3 equinox = ecliptic_to_icrf({1.0, 0.0, 0.0});
  EXPECT_EQ(equinox.x, 1.0);
  EXPECT_EQ(equinox.y, 0.0);
  EXPECT_EQ(equinox.z, 0.0);
}

// The Earth-Moon barycentre's heliocentric orbit lies in the ecliptic of J2000, to the
// few-arcsecond wobble of the planets' pulls.
TEST(EclipticRotation, TheEarthMovesInTheEcliptic) {
  constexpr double kJ2000Jd = 2451545.0;
  constexpr double kToleranceRadians = 5e-5;  // about 10 arcseconds
  std::string problem;
  const auto table = SolarSystemTable::build(kJ2000Jd, kJ2000Jd, &problem);
  ASSERT_TRUE(table) << problem;
  BodyStates s;
  table->states(kJ2000Jd, s);
  const auto index = [](Body b) { return static_cast<std::size_t>(b); };
  const double earth = kBodyGm[index(Body::earth)];
  const double moon = kBodyGm[index(Body::moon)];
  const auto barycentre = [&](const std::array<Vec3, kBodyCount>& v) {
    return (1.0 / (earth + moon)) * (earth * v[index(Body::earth)] + moon * v[index(Body::moon)]) -
           v[index(Body::sun)];
  };
  const Vec3 normal = icrf_to_ecliptic(cross(barycentre(s.position), barycentre(s.velocity)));
  EXPECT_LT(std::hypot(normal.x, normal.y) / norm(normal), kToleranceRadians);
  EXPECT_GT(normal.z, 0.0);
}

}  // namespace
}  // namespace zorvant::ephemeris
