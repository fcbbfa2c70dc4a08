#include "integration/model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvant {
namespace {

TEST(Model, SolarCollisionRadius) {
  EXPECT_NEAR(kSolarCollisionRadius, 0.0053038188, 5e-11);
}

TEST(Model, HillRadiusOfTheEarthAtOneAu) {
  const double earth_gm = kGaussK2 / (1.0 / 3.04043264e-06);
  EXPECT_NEAR(hill_radius(earth_gm, 1.0), 0.010044724826, 5e-13);
  // The exponent is 0.3333333333333, not the exact third.
  EXPECT_NE(hill_radius(earth_gm, 1.0), std::cbrt(earth_gm / (kSunGm * 3.0)));
}

const EncounterState kEncounter = {1.0, 0.2, -0.01, -1.1, 6.0, 0.03,
                                   1.01, 0.19, -0.008, -0.5, 6.5, 0.2};

TEST(Model, DerivIgnoresTime) {
  const double planet_gm = 1.2e-4;
  EncounterState first{}, second{};
  double first_dist = 0.0, second_dist = 0.0;
  deriv(planet_gm, 0.0, kEncounter, first, first_dist);
  deriv(planet_gm, 123.456, kEncounter, second, second_dist);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first_dist, second_dist);
}

// Without the planet's mass both bodies move on Kepler orbits about the Sun with mu = k^2.
TEST(Model, DerivWithoutPlanetMassIsTheKeplerProblem) {
  EncounterState dydx{};
  double dist = 0.0;
  deriv(0.0, 0.0, kEncounter, dydx, dist);
  const double mu = kGaussK2;
  for (int body = 0; body < 2; ++body) {
    const int o = 6 * body;
    const double r = std::sqrt(kEncounter[o] * kEncounter[o] + kEncounter[o + 1] * kEncounter[o + 1] +
                               kEncounter[o + 2] * kEncounter[o + 2]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(dydx[o + k], kEncounter[o + 3 + k]);
      EXPECT_NEAR(dydx[o + 3 + k], -mu * kEncounter[o + k] / (r * r * r), 1e-13);
    }
  }
  EXPECT_NEAR(dist, std::sqrt(0.01 * 0.01 + 0.01 * 0.01 + 0.002 * 0.002), 1e-15);
}

}  // namespace
}  // namespace zorvant
