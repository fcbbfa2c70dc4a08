#pragma once
// The frame centred on the Earth that turns with it, in units of the Earth's distance from the Sun:
// the Earth at the origin, the Sun at X = -1, Y = 0 (the trajectory file and the plots show the
// asteroid in it).
#include "common/vec3.h"

namespace zorvant {

// The asteroid's place in that frame (X, Y, Z, DELTA in units of |rE|).
struct EarthFramePlace {
  double x = 0.0;      // along the Sun-Earth direction in the ecliptic
  double y = 0.0;      // 90 degrees counter-clockwise from it, seen from the north ecliptic pole
  double z = 0.0;      // towards the north ecliptic pole
  double delta = 0.0;  // distance from the Earth
};

// Given: earth, the Earth's heliocentric position (ecliptic of J2000), AU; earth_rhel, its length
// as the body table holds it, AU; asteroid, the asteroid's heliocentric position (ecliptic of
// J2000), AU, at the same moment. Returned: the asteroid's place in the Earth-centred turning frame.
EarthFramePlace earth_frame_place(const Vec3& earth, double earth_rhel, const Vec3& asteroid);

}  // namespace zorvant
