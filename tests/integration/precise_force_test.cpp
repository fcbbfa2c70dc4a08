#include "integration/precise_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "integration/precise_radau.h"

namespace zorvant {
namespace {

constexpr double kSunGmPerDay2 = 0.295912208285591100e-03;  // AU^3/day^2

TEST(PreciseForce, SpeedOfLightInAuPerDay) { EXPECT_NEAR(kSpeedOfLight, 173.1446326742403, 1e-12); }

TEST(PreciseForce, RelativityOnACircularOrbitPushesOutwardByThreeGmSquaredOverC2R3) {
  const double r = 0.7;
  const double v = std::sqrt(kSunGmPerDay2 / r);
  const Vec3 a = solar_relativity(kSunGmPerDay2, {0.0, r, 0.0}, {-v, 0.0, 0.0});
  const double expected = 3.0 * kSunGmPerDay2 * kSunGmPerDay2 / (kSpeedOfLight * kSpeedOfLight * r * r * r);
  EXPECT_NEAR(a.y, expected, 1e-12 * expected);
  EXPECT_NEAR(a.x, 0.0, 1e-25);
  EXPECT_NEAR(a.z, 0.0, 1e-25);
}

// The angle of the perihelion in the orbit's plane (the x-y plane here), rad.
double perihelion_angle(const ParticleState& s) {
  const Vec3 h = cross(s.r, s.v);
  const Vec3 e = (1.0 / kSunGmPerDay2) * cross(s.v, h) + (-1.0 / norm(s.r)) * s.r;
  return std::atan2(e.y, e.x);
}

TEST(PreciseForce, MercurysPerihelionAdvancesBy43ArcsecondsACentury) {
  constexpr double a = 0.387098, e = 0.205630;
  const double q = a * (1.0 - e);
  const ParticleState start{0.0, {q, 0.0, 0.0}, {0.0, std::sqrt(kSunGmPerDay2 * (1.0 + e) / q), 0.0}};
  const ParticleAcceleration field = [](double, double, const Vec3& r, const Vec3& v) {
    const double d = norm(r);
    return (-kSunGmPerDay2 / (d * d * d)) * r + solar_relativity(kSunGmPerDay2, r, v);
  };
  constexpr double kCentury = 36525.0;  // days
  RadauIntegrator radau;
  radau.start(start, 1.0);
  while (radau.state().t != kCentury) radau.step(field, kCentury);
  const double advance = perihelion_angle(radau.state()) - perihelion_angle(start);
  const double arcseconds = advance * 180.0 / std::numbers::pi * 3600.0;
  EXPECT_NEAR(arcseconds, 42.98, 0.3);
}

}  // namespace
}  // namespace zorvant
