#pragma once
// Perihelion-based orbital elements <-> heliocentric ecliptic state, for ellipses, near-parabolic
// orbits (|e - 1| < 1e-6) and hyperbolas. Units: AU, years (absolute, JD / 365.25, TT), radians,
// GM in AU^3/yr^2; frame: heliocentric ecliptic of J2000; the orbit's parameter is mu = gm + gmb.
#include "common/vec3.h"
#include "orbits/state.h"

namespace zorvant {

// The state on the conic of `elements` at time t.
//   Given:    gm, gmb   GM of the centre and of the body, AU^3/yr^2
//             elements  q (AU), e, i, node, peri (rad), tp (years, TT)
//             t         the moment, years (JD / 365.25, TT)
//   Returned: position (AU) and velocity (AU/yr), heliocentric ecliptic of J2000
State state_of_elements(double gm, const Elements& elements, double t, double gmb);

// The elements of a state at time t.
//   Given:    gm, gmb   GM of the centre and of the body, AU^3/yr^2
//             t         the moment of the state, years (JD / 365.25, TT)
//             state     position (AU), velocity (AU/yr), heliocentric ecliptic of J2000
//   Returned: q (AU), e (exactly 1 within 1e-6 of it), i in [0, pi], node in (-pi, pi], peri (rad,
//             not reduced), tp (years, TT; for ellipses the passage nearest t)
Elements elements_of_state(double gm, double t, const State& state, double gmb);

// The design's names of the two conversions ("ephemeris", "elements").
inline State ephem1(double gm, const Elements& elements, double t, double gmb) {
  return state_of_elements(gm, elements, t, gmb);
}
inline Elements elem(double gm, double t, const State& state, double gmb) {
  return elements_of_state(gm, t, state, gmb);
}

// Semi-major axis (AU) of a heliocentric state: distance r (AU), velocity v (AU/yr),
// mu (AU^3/yr^2). Negative for hyperbolic orbits, infinite for an exact parabola.
inline double semi_major_axis(double r, const Vec3& v, double mu) {
  return 1.0 / (2.0 / r - dot(v, v) / mu);
}

}  // namespace zorvant
