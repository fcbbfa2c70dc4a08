#include "integration/movikep.h"

#include "integration/model.h"
#include "orbits/elements.h"
#include "orbits/kepler.h"

namespace zorvant {
namespace {
constexpr double kMinimumSemiMajorAxis = 5e-6;  // AU; the drift removes slots below it

// Why a body that the tests before the drift remove leaves: a (AU) its semi-major axis, r (AU)
// its distance from the Sun.
Removal removal_before_drift(double a, double r) {
  if (a < 0.0) return Removal::not_elliptic;  // hyperbolic energy
  if (a < kMinimumSemiMajorAxis || r < kSolarCollisionRadius) return Removal::near_sun;
  return Removal::too_far;
}
}  // namespace

void movikep(BodyTable& bodies, double dt, DriftMode mode, int first_slot) {
  for (int i = first_slot; i < bodies.ntot(); ++i) {
    Body& body = bodies[i];
    if (body.leaving) continue;
    if (mode == DriftMode::before_kicks && body.close) continue;
    if (mode == DriftMode::after_kicks && body.encountered) continue;

    const double mu = kSunGm + body.gm;
    const double a = semi_major_axis(body.rhel, body.vel, mu);
    // Strict comparisons; a test on a value that is not a number is false and removes nothing.
    if (a < kMinimumSemiMajorAxis || body.rhel < kSolarCollisionRadius ||
        (a > kEscapeSemiMajorAxis && body.rhel > kEscapeDistance)) {
      body.a = a;
      body.leaving = true;
      body.removal = removal_before_drift(a, body.rhel);
      continue;
    }

    const DriftResult drift =
        drift_two_body_with_axis(kSunGm, dt, {body.pos, body.vel}, body.rhel, a, body.gm);
    // A refused drift forms no eccentricity: the body keeps its own and leaves.
    if (drift.outcome != DriftOutcome::moved) {
      body.leaving = true;
      body.removal = Removal::not_elliptic;
      continue;
    }
    const double q = a * (1.0 - drift.e);
    body.rhel = drift.r;
    body.e = drift.e;
    if (q < kSolarCollisionRadius && drift.r < kNearSunDistance) {
      body.leaving = true;
      body.removal = Removal::near_sun;
      continue;
    }
    body.a = a;
    body.pos = drift.state.position;
    body.vel = drift.state.velocity;
  }
}

}  // namespace zorvant
