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

    Vec3 x = body.pos;
    Vec3 v = body.vel;
    double r = body.rhel;
    double e = body.e;  // kept if the drift refuses (it then writes no eccentricity)
    double q_drift = 0.0;
    int flag = 0;
    movrel_with_axis(kSunGm, dt, x, v, r, a, e, q_drift, flag, body.gm);
    const double q = a * (1.0 - e);
    if (flag != 0 || (q < kSolarCollisionRadius && r < kNearSunDistance)) {
      body.rhel = r;
      body.e = e;
      body.leaving = true;
      body.removal = flag != 0 ? Removal::not_elliptic : Removal::near_sun;
      continue;
    }
    body.rhel = r;
    body.a = a;
    body.e = e;
    body.pos = x;
    body.vel = v;
  }
}

}  // namespace zorvant
