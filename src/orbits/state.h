#pragma once
// The state of a body and its orbital elements, as the orbit routines take and return them.
// Frame: heliocentric ecliptic of J2000 (x towards the equinox, z to the ecliptic's north pole).
// Units: AU, AU/yr, radians; times in years (JD / 365.25, TT).
#include "common/vec3.h"

namespace zorvant {

// A heliocentric state.
struct State {
  Vec3 position;  // AU
  Vec3 velocity;  // AU/yr
};

// Perihelion-based elements of a conic (ellipse, parabola or hyperbola).
struct Elements {
  double q = 0.0;     // perihelion distance, AU
  double e = 0.0;     // eccentricity
  double i = 0.0;     // inclination, rad, [0, pi]
  double node = 0.0;  // longitude of the ascending node, rad
  double peri = 0.0;  // argument of perihelion, rad
  double tp = 0.0;    // time of perihelion passage, years (JD / 365.25, TT)
};

}  // namespace zorvant
