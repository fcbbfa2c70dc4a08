#pragma once
// The planets' pull in heliocentric coordinates, written once for every integrator of the program:
// the indirect term (the Sun's acceleration towards a planet, which a heliocentric frame feels as a
// pull on every body) and the kick of a body by a planet over a step. Units: AU, years, AU/yr,
// GM in AU^3/yr^2; frame: heliocentric ecliptic of J2000; time TT.
//
// Each form is evaluated in one fixed order of operations, and every caller uses it as it stands:
// the program's results depend on them to the last bit.
#include <cmath>

#include "common/vec3.h"

namespace zorvant {

// The indirect term of a planet of GM gm at x (AU) with r3 = |x|^3 (r3 formed as r * r * r from
// r = |x|): gm x / r^3, AU/yr^2, component by component as (gm * x) / r3.
inline Vec3 indirect_term(double gm, const Vec3& x, double r3) {
  return {gm * x.x / r3, gm * x.y / r3, gm * x.z / r3};
}

// The velocity change over h (years) of a body pulled by a planet of GM gm (AU^3/yr^2) at d (AU,
// from the body to the planet) with D3 = |d|^3, less the planet's indirect term (AU/yr^2):
// h (gm d / D^3 - indirect), component by component.
inline Vec3 kick(double h, double gm, const Vec3& d, double D3, const Vec3& indirect) {
  return {h * (gm * d.x / D3 - indirect.x), h * (gm * d.y / D3 - indirect.y),
          h * (gm * d.z / D3 - indirect.z)};
}

// The same pull per unit of the pulling planet's GM, as the planets' motion to an epoch (lleva)
// sums it: the indirect term -x / r^3 of a planet at x with r3 = |x|^3, and the pull
// -d / |d|^3 of a planet at d = x_i - x_j from it, with |d|^3 formed as (d . d)^1.5.
// The kick of planet i over h is then h sum_j gm_j (pull_ij + indirect_j).
inline Vec3 unit_indirect_term(const Vec3& x, double r3) { return {-x.x / r3, -x.y / r3, -x.z / r3}; }
constexpr double kD3Exponent = 1.5;  // |d|^3 formed as (d . d)^1.5
inline Vec3 unit_pull(const Vec3& d) {
  const double d3 = std::pow(dot(d, d), kD3Exponent);
  return {-d.x / d3, -d.y / d3, -d.z / d3};
}

}  // namespace zorvant
