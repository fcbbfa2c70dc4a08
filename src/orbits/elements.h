#pragma once
// Perihelion-based orbital elements <-> heliocentric ecliptic state, for ellipses, near-parabolic
// orbits (|e - 1| < 1e-6) and hyperbolas. Units: AU, years (absolute, JD / 365.25), radians,
// GM in AU^3/yr^2; the orbit's parameter is mu = gm + gmb.
#include "common/vec3.h"

namespace zorvant {

// Elements to state at time t. q: perihelion distance, AU; e; i, node, peri: rad; tp: time of
// perihelion, years; t: years; position (AU) and velocity (AU/yr) out.
void ephem1(double gm, double q, double e, double i, double node, double peri, double tp, double t,
            Vec3& position, Vec3& velocity, double gmb);

// State at time t (years) to elements: q (AU), e, i in [0, pi], node in (-pi, pi], peri (rad,
// not reduced), tp (years).
void elem(double gm, double t, const Vec3& position, const Vec3& velocity, double& q, double& e,
          double& i, double& node, double& peri, double& tp, double gmb);

// Semi-major axis (AU) of a heliocentric state: distance r (AU), velocity v (AU/yr),
// mu (AU^3/yr^2). Negative for hyperbolic orbits, infinite for an exact parabola.
inline double semi_major_axis(double r, const Vec3& v, double mu) {
  return 1.0 / (2.0 / r - dot(v, v) / mu);
}

}  // namespace zorvant
