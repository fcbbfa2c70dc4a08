#pragma once
// Kepler's equation and two-body propagation on heliocentric ecliptic states.
// Units: AU, years, radians; GM in AU^3/yr^2; frame: heliocentric ecliptic of J2000; time TT.
// Every routine is bounded: fixed iteration limits and a bounded bracketing scan as fallback.
#include "common/vec3.h"
#include "orbits/state.h"

namespace zorvant {

// A solution of Kepler's equation E - e sin E = M.
struct KeplerSolution {
  double E = 0.0;  // eccentric anomaly, rad
  double M = 0.0;  // the mean anomaly reduced to M - 2 pi trunc(M / 2 pi), rad (sign kept)
};

// Solves E - e sin E = M.
//   Given:    e  eccentricity, 0 <= e < 1
//             M  mean anomaly, rad (any)
//   Returned: E and the reduced M
KeplerSolution solve_kepler(double e, double M);

// Kepler's equation in difference form, as the drift solves it.
struct KeplerDifference {
  double x = 0.0;   // E - E0, rad
  double c = 0.0;   // cos of the last evaluated point
  double s = 0.0;   // sin of the last evaluated point
  double fp = 0.0;  // F' of the last iterate
};

// Kepler's equation in difference form (Danby's quartic iteration) for a drift of dt years.
//   Given:    es, ec  e sin E0 and e cos E0 at the start
//             n       mean motion, rad/yr
//             dt      years (signed)
//   Returned: x = E - E0, c, s and fp as above
KeplerDifference solve_kepler_difference(double es, double ec, double n, double dt);

// How a two-body drift ended.
enum class DriftOutcome {
  moved,          // the state was carried over the interval
  hyperbolic,     // refused: the orbit is not bound (1/a < 0); nothing was formed
  too_eccentric,  // refused by the elliptic drift: e > 0.99 (only e was formed)
};

// The result of a two-body drift. A refused drift returns the start state and distance.
struct DriftResult {
  DriftOutcome outcome = DriftOutcome::moved;
  State state;     // heliocentric ecliptic of J2000: AU, AU/yr
  double r = 0.0;  // |position| of the returned state, AU
  double e = 0.0;  // eccentricity of the orbit (not a number when not formed)
  double q = 0.0;  // perihelion distance, AU (not a number when not formed)
};

// The f and g drift of an elliptic orbit about the Sun.
//   Given:    start  position (AU), velocity (AU/yr), heliocentric ecliptic of J2000
//             r      |start.position|, AU
//             a      semi-major axis of the start state, AU
//             dt     years (signed, TT)
//             gmb    GM of the body, AU^3/yr^2 (the orbit's mu is that of the Sun plus gmb)
//   Returned: moved, or too_eccentric (e > 0.99) with e formed; q is not formed
DriftResult drift_elliptic(const State& start, double r, double a, double dt, double gmb);

// One two-body drift about a centre of GM gm, elliptic or near-parabolic.
//   Given:    gm, gmb  GM of the centre and of the body, AU^3/yr^2
//             dt       years (signed, TT)
//             start    position (AU), velocity (AU/yr), heliocentric ecliptic of J2000
//             r        |start.position|, AU
//   Returned: moved with e and q (AU), or hyperbolic with nothing formed.
// Orbits within 1e-6 of parabolic (and an exactly parabolic state, 1/a = 0) drift through their
// elements, so they leave on an exact parabola.
DriftResult drift_two_body(double gm, double dt, const State& start, double r, double gmb);

// drift_two_body for a caller that has formed the semi-major axis already:
// a = semi_major_axis(r, start.velocity, gm + gmb), AU (the state's velocity norm is then formed
// no second time).
DriftResult drift_two_body_with_axis(double gm, double dt, const State& start, double r, double a,
                               double gmb);

// The design's names: solkep (Kepler's equation), keprel (its difference form), fyg (the "f and
// g" drift), movrel (the two-body drift, "movimiento relativo").
inline KeplerSolution solkep(double e, double M) { return solve_kepler(e, M); }
inline KeplerDifference keprel(double es, double ec, double n, double dt) {
  return solve_kepler_difference(es, ec, n, dt);
}
inline DriftResult fyg(const State& start, double r, double a, double dt, double gmb) {
  return drift_elliptic(start, r, a, dt, gmb);
}
inline DriftResult movrel(double gm, double dt, const State& start, double r, double gmb) {
  return drift_two_body(gm, dt, start, r, gmb);
}

}  // namespace zorvant
