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
  auto& pos = bodies.pos;
  auto& vel = bodies.vel;
  auto& rhel = bodies.rhel;
  const auto& pmass = bodies.pmass;
  for (int i = first_slot; i <= bodies.ntot; ++i) {
    if (bodies.remlist.contains(i)) continue;
    if (mode == DriftMode::before_kicks && bodies.closelist.contains(bodies.primor[i])) continue;
    if (mode == DriftMode::after_kicks && bodies.enclist.contains(bodies.primor[i])) continue;

    const double mu = kSunGm + pmass[i];
    const double a = semi_major_axis(rhel[i], vel[i], mu);
    // Strict comparisons; a test on a value that is not a number is false and removes nothing.
    if (a < kMinimumSemiMajorAxis || rhel[i] < kSolarCollisionRadius ||
        (a > kEscapeSemiMajorAxis && rhel[i] > kEscapeDistance)) {
      bodies.elpla_a[i] = a;
      bodies.remlist.append(i);
      bodies.removal[i] = removal_before_drift(a, rhel[i]);
      continue;
    }

    Vec3 x = pos[i];
    Vec3 v = vel[i];
    double r = rhel[i];
    double e = bodies.elpla_e[i];  // kept if the drift refuses (it then writes no eccentricity)
    double q_drift = 0.0;
    int flag = 0;
    movrel(kSunGm, dt, x, v, r, e, q_drift, flag, pmass[i]);
    const double q = a * (1.0 - e);
    if (flag != 0 || (q < kSolarCollisionRadius && r < kNearSunDistance)) {
      rhel[i] = r;
      bodies.elpla_e[i] = e;
      bodies.remlist.append(i);
      bodies.removal[i] = flag != 0 ? Removal::not_elliptic : Removal::near_sun;
      continue;
    }
    rhel[i] = r;
    bodies.elpla_a[i] = a;
    bodies.elpla_e[i] = e;
    pos[i] = x;
    vel[i] = v;
  }
}

}  // namespace zorvant
