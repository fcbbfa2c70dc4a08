#include "orbits/pericentre_passage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "integration/extrapolation.h"

namespace zorvant {
namespace {

constexpr double kGm = 1.2e-4;            // AU^3/yr^2, about the Earth's
constexpr double kFineTolerance = 1e-15;  // AU and AU/yr
constexpr int kFineSteps = 4000;          // steps of the reference over the span

// A body about a fixed centre of GM kGm at the origin, in the layout of the encounter state (the
// centre's six components stay as they are).
void two_body(double /*planet_gm*/, double /*x*/, const EncounterState& y, EncounterState& dydx, double& dist) {
  const Vec3 r{y[6], y[7], y[8]};
  dist = norm(r);
  const double r3 = dist * dist * dist;
  dydx = {};
  for (int k = 0; k < 3; ++k) dydx[6 + k] = y[9 + k];
  dydx[9] = -kGm * r.x / r3;
  dydx[10] = -kGm * r.y / r3;
  dydx[11] = -kGm * r.z / r3;
}

struct Case {
  const char* what;
  double q;           // pericentre distance, AU
  double speed;       // speed at the pericentre in units of the escape speed there
  double dt;          // years from the pericentre to the state, signed
};

// States reached from a pericentre by a known time are traced back to that pericentre; the
// reference is a fine integration of the two-body problem.
TEST(PericentrePassage, TimeAndDistanceOfEveryKindOfConic) {
  const Case cases[] = {
      {"fast hyperbola, just past", 0.001, 20.0, 1e-5},
      {"fast hyperbola, far past", 0.001, 20.0, 2e-3},
      {"hyperbola, before", 0.01, 3.0, -1e-3},
      {"hyperbola within 1e-9 of the parabola", 0.005, 1.0 + 1e-9, 4e-3},
      {"the parabola", 0.005, 1.0, -4e-3},
      {"ellipse within 1e-9 of the parabola", 0.005, 1.0 - 1e-9, 4e-3},
      {"ellipse", 0.005, 0.8, 2e-3},
      {"ellipse near its apocentre", 0.005, 0.8, -0.11},
  };
  for (const auto& c : cases) {
    const double vp = c.speed * std::sqrt(2.0 * kGm / c.q);
    EncounterState y{};
    y[6] = c.q;
    y[10] = vp;
    y[11] = 0.3 * vp;  // an inclined plane
    y[10] /= std::sqrt(1.09);
    y[11] /= std::sqrt(1.09);
    double x = 0.0, dist = 0.0;
    for (int k = 0; k < kFineSteps; ++k) sextra(12, c.dt / kFineSteps, kFineTolerance, x, y, dist, 0.0, two_body);
    const PericentrePassage p =
        pericentre_passage(kGm, Vec3{y[6], y[7], y[8]}, Vec3{y[9], y[10], y[11]});
    EXPECT_NEAR(p.time_since, c.dt, 1e-10 * (1.0 + std::fabs(c.dt))) << c.what;
    EXPECT_NEAR(p.distance, c.q, 1e-12) << c.what;
    EXPECT_NEAR(p.energy, vp * vp / 2.0 - kGm / c.q, 1e-9 * vp * vp) << c.what;
  }
}

TEST(PericentrePassage, StateAtThePericentreAndTheCircle) {
  // At the pericentre itself, at an apocentre (half a period from the pericentre), and on a circle
  // (where every point is a pericentre).
  for (double speed : {0.8, 1.0, 3.0}) {
    const double vp = speed * std::sqrt(2.0 * kGm / 0.01);
    const PericentrePassage p = pericentre_passage(kGm, Vec3{0.01, 0, 0}, Vec3{0, vp, 0});
    EXPECT_EQ(p.time_since, 0.0) << speed;
    EXPECT_NEAR(p.distance, 0.01, 1e-17) << speed;
  }
  const double slow = 0.5 * std::sqrt(2.0 * kGm / 0.01);
  const double a = 1.0 / (2.0 / 0.01 - slow * slow / kGm);  // AU
  const double half_period = std::acos(-1.0) * std::sqrt(a * a * a / kGm);
  const PericentrePassage apocentre = pericentre_passage(kGm, Vec3{0.01, 0, 0}, Vec3{0, slow, 0});
  EXPECT_NEAR(std::fabs(apocentre.time_since), half_period, 1e-14);
  EXPECT_NEAR(apocentre.distance, 2 * a - 0.01, 1e-15);

  const double circular = std::sqrt(kGm / 0.01);
  const PericentrePassage circle =
      pericentre_passage(kGm, Vec3{0.01, 0, 0}, Vec3{0, circular * 0.6, circular * 0.8});
  EXPECT_TRUE(std::isfinite(circle.time_since));
  EXPECT_NEAR(circle.distance, 0.01, 1e-15);
}

}  // namespace
}  // namespace zorvant
