#pragma once
// The encounter screen's two tests of the interaction step, each the exact comparison of the
// distances as the step defines it, decided on cheaper forms away from the edge (multiplications
// instead of a square root or a division) and by the exact form itself at the edge: the decision
// is the exact one for every input. Units: AU, AU/yr, years.
#include <cmath>

#include "common/vec3.h"

namespace zorvant {

// A hair of relative width about the edge: the cheaper forms' rounding moves them by far less.
constexpr double kEdgeHair = 1e-9;

// |v| > limit for v a difference of positions (AU) with squared = v . v, and limit (AU).
inline bool farther_than(double squared, const Vec3& v, double limit) {
  const double edge = limit * limit;
  if (squared > edge * (1.0 + kEdgeHair)) return true;
  if (squared < edge * (1.0 - kEdgeHair)) return false;
  return norm(v) > limit;
}

// D > |radial / D| abs_h + zone: a body at distance D (AU) from a planet, with radial = d . (the
// planet's velocity less the body's) (AU^2/yr), stays outside the zone (AU) over a step of abs_h
// years at its radial speed. Away from the edge decided on D (D - zone) - |radial| abs_h.
inline bool beyond_reach(double D, double radial, double abs_h, double zone) {
  const double reach = std::fabs(radial) * abs_h;
  const double margin = D * (D - zone) - reach;
  const double hair = kEdgeHair * (D * D + zone * D + reach);
  if (margin > hair) return true;
  if (margin < -hair) return false;
  return D > std::fabs(radial / D) * abs_h + zone;
}

}  // namespace zorvant
