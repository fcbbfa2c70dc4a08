#pragma once
// Kepler's equation and two-body propagation on heliocentric ecliptic states.
// Units: AU, years, radians; GM in AU^3/yr^2. Every routine is bounded: fixed iteration limits
// and a bounded bracketing scan as fallback.
#include "common/vec3.h"

namespace zorvant {

// Solves E - e sin E = M. e: eccentricity, 0 <= e < 1; M: mean anomaly, rad, replaced by its
// reduction M - 2 pi trunc(M / 2 pi); E: eccentric anomaly, rad (out).
void solkep(double e, double& M, double& E);

// Kepler's equation in difference form (Danby's quartic iteration) for a drift of dt years.
// es = e sin E0, ec = e cos E0 at the start; n: mean motion, rad/yr; dt: years.
// x: E - E0, rad (out); c, s: cos and sin of the last evaluated point; fp: F' there.
void keprel(double es, double ec, double n, double dt, double& x, double& c, double& s, double& fp);

// f and g drift about the Sun (elliptic orbits only) by dt years of a body of GM gmb (AU^3/yr^2).
// x: heliocentric position, AU, and v: velocity, AU/yr, both replaced; r: |x|, AU, replaced by the
// new distance; a: semi-major axis, AU; e: eccentricity (out); flag: 0 moved, 1 refused (e > 0.99).
void fyg(Vec3& x, Vec3& v, double dt, double& r, double a, double& e, int& flag, double gmb);

// One two-body drift by dt years about a centre of GM gm with body parameter gmb (AU^3/yr^2).
// x: position, AU; v: velocity, AU/yr; r: |x| on entry, the new distance on exit; e, q: eccentricity
// and perihelion distance, AU (out); flag: 0 moved, 1 hyperbolic (nothing written).
// Orbits within 1e-6 of parabolic (and an exactly parabolic state, 1/a = 0) drift through elem
// and ephem1, so they leave on an exact parabola.
void movrel(double gm, double dt, Vec3& x, Vec3& v, double& r, double& e, double& q, int& flag,
            double gmb);

// movrel for a caller that has formed the semi-major axis already: a = semi_major_axis(r, v,
// gm + gmb), AU (the drift then forms the state's velocity norm no second time).
void movrel_with_axis(double gm, double dt, Vec3& x, Vec3& v, double& r, double a, double& e,
                      double& q, int& flag, double gmb);

}  // namespace zorvant
