#pragma once
// The pericentre of the two-body conic through a relative state, and the time since its passage,
// for ellipses, parabolas and hyperbolas alike (universal variables: no branch divides by a
// quantity that vanishes at the parabola). Units: AU, years, GM in AU^3/yr^2.
#include "common/vec3.h"

namespace zorvant {

struct PericentrePassage {
  double energy = 0.0;      // two-body energy per unit mass |w|^2/2 - gm/|rho|, AU^2/yr^2
  double distance = 0.0;    // pericentre distance q, AU
  double time_since = 0.0;  // years from the pericentre passage to the state: > 0 when the state
                            // is past the pericentre (rho . w > 0), < 0 before it
};

// The conic of a body at rho (AU) with velocity w (AU/yr) relative to a centre of GM gm
// (AU^3/yr^2), both in one inertial frame. A circular orbit has its pericentre at the state.
PericentrePassage pericentre_passage(double gm, const Vec3& rho, const Vec3& w);

}  // namespace zorvant
