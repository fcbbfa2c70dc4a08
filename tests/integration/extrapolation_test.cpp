#include "integration/extrapolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zorvant {
namespace {

constexpr double kEarthMass = 3.04043264e-06;  // solar masses
constexpr double kTolerance = 1e-10;           // the encounter tolerance, AU and AU/yr

constexpr double kPlanetGm = kGaussK2 * kEarthMass;  // the Earth's GM, AU^3/yr^2

long long evaluations = 0;
void counted_deriv(double planet_gm, double x, const EncounterState& y, EncounterState& dydx,
                   double& dist) {
  ++evaluations;
  deriv(planet_gm, x, y, dydx, dist);
}

class Extrapolation : public ::testing::Test {
 protected:
  void SetUp() override {
    evaluations = 0;
  }
  // The Earth on a circular orbit and a body 0.01 AU beyond it, passing with some speed.
  static EncounterState encounter() {
    const double two_pi = 2.0 * (4.0 * std::atan(1.0));
    return {1.0, 0.0, 0.0, 0.0, two_pi, 0.0, 1.01, 0.0, 0.001, -0.5, 6.0, 0.1};
  }
};

TEST_F(Extrapolation, ZeroStepLeavesStateAndTimeAfterTwoRuns) {
  const EncounterState start = encounter();
  EncounterState y = start;
  double x = 3.25, dist = -1.0;
  sextra(12, 0.0, kTolerance, x, y, dist, kPlanetGm, counted_deriv);
  EXPECT_EQ(x, 3.25);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(y[i], start[i]) << i;
  EXPECT_EQ(evaluations, 3 + 5);
  EXPECT_NEAR(dist, std::sqrt(0.01 * 0.01 + 0.001 * 0.001), 1e-15);
}

TEST_F(Extrapolation, SecondRunAgreeingGivesFirstOrderExtrapolation) {
  const EncounterState start = encounter();
  const double H = 1e-5;  // years: short enough that two midpoint runs agree to the tolerance
  EncounterState r1, r2;
  double d1, d2;
  smidpt(12, 1, H, 0.0, start, r1, d1, kPlanetGm);
  smidpt(12, 2, H / 2, 0.0, start, r2, d2, kPlanetGm);
  bool differ = false;
  for (int i = 0; i < 12; ++i) {
    ASSERT_LE(std::fabs(r2[i] - r1[i]) / 3.0, kTolerance) << i;
    differ = differ || r2[i] != r1[i];
  }
  ASSERT_TRUE(differ) << "the case must extrapolate something";

  EncounterState y = start;
  double x = 0.0, dist = 0.0;
  sextra(12, H, kTolerance, x, y, dist, kPlanetGm, counted_deriv);
  EXPECT_EQ(evaluations, 8);
  EXPECT_EQ(x, H);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(y[i], r2[i] + (r2[i] - r1[i]) / 3.0) << i;
  EXPECT_EQ(dist, d2);
}

// Polynomial extrapolation in the squared step to zero, through (step_j^2, value_j).
double extrapolate_to_zero(const std::vector<double>& steps, const std::vector<double>& values) {
  double sum = 0.0;
  for (std::size_t j = 0; j < steps.size(); ++j) {
    double weight = 1.0;
    for (std::size_t m = 0; m < steps.size(); ++m)
      if (m != j) weight *= steps[m] * steps[m] / (steps[m] * steps[m] - steps[j] * steps[j]);
    sum += weight * values[j];
  }
  return sum;
}

TEST_F(Extrapolation, ZeroToleranceMakesElevenRunsAndReturnsOrderSixOfTheLastSeven) {
  const EncounterState start = encounter();
  const double H = 0.002;  // years
  EncounterState y = start;
  double x = 0.0, dist = 0.0;
  sextra(12, H, 0.0, x, y, dist, kPlanetGm, counted_deriv);
  EXPECT_EQ(evaluations, 4105);  // 3 + 5 + 9 + ... + 2049
  EXPECT_EQ(x, H);

  // Runs 5 to 11 (n = 16 .. 1024) extrapolated independently.
  std::vector<double> steps;
  std::vector<EncounterState> runs;
  double finest_dist = 0.0;
  for (int run = 5; run <= 11; ++run) {
    const int n = 1 << (run - 1);
    EncounterState r;
    smidpt(12, n, H / n, 0.0, start, r, finest_dist, kPlanetGm);
    steps.push_back(H / n);
    runs.push_back(r);
  }
  for (int i = 0; i < 12; ++i) {
    std::vector<double> values;
    for (const auto& r : runs) values.push_back(r[i]);
    const double expected = extrapolate_to_zero(steps, values);
    EXPECT_NEAR(y[i], expected, 1e-12 * (1.0 + std::fabs(expected))) << i;
  }
  EXPECT_EQ(dist, finest_dist);
}

TEST_F(Extrapolation, BackwardStepMirrorsTheForwardOne) {
  const EncounterState start = encounter();
  const double H = 0.004;  // years
  EncounterState forward = start;
  double x_forward = 0.0, dist_forward = 0.0;
  sextra(12, H, kTolerance, x_forward, forward, dist_forward, kPlanetGm, counted_deriv);
  const long long forward_evaluations = evaluations;
  EXPECT_GT(forward_evaluations, 8);

  // Reversed velocities integrated backwards follow the same positions.
  EncounterState backward = start;
  for (int i : {3, 4, 5, 9, 10, 11}) backward[i] = -backward[i];
  double x_backward = 0.0, dist_backward = 0.0;
  evaluations = 0;
  sextra(12, -H, kTolerance, x_backward, backward, dist_backward, kPlanetGm, counted_deriv);
  EXPECT_EQ(evaluations, forward_evaluations);
  EXPECT_EQ(x_backward, -H);
  EXPECT_EQ(dist_backward, dist_forward);
  for (int i : {0, 1, 2, 6, 7, 8}) EXPECT_EQ(backward[i], forward[i]) << i;
  for (int i : {3, 4, 5, 9, 10, 11}) EXPECT_EQ(backward[i], -forward[i]) << i;

  // And a step back returns to the start within the tolerance.
  double x = x_forward;
  sextra(12, -H, kTolerance, x, forward, dist_forward, kPlanetGm);
  EXPECT_NEAR(x, 0.0, 1e-18);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(forward[i], start[i], 1e-9) << i;
}

TEST_F(Extrapolation, NotANumberStateCompletesTheStep) {
  EncounterState y = encounter();
  y[6] = std::nan("");
  double x = 0.0, dist = 0.0;
  sextra(12, 0.01, kTolerance, x, y, dist, kPlanetGm, counted_deriv);
  EXPECT_EQ(x, 0.01);
  EXPECT_EQ(evaluations, 4105);
  EXPECT_TRUE(std::isnan(dist));
  EXPECT_TRUE(std::isnan(y[6]));
}

}  // namespace
}  // namespace zorvant
