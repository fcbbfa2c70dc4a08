#include "orbits/earth_frame.h"

#include <cmath>

namespace zorvant {

EarthFramePlace earth_frame_place(const Vec3& earth, double earth_rhel, const Vec3& asteroid) {
  const double dx = (asteroid.x - earth.x) / earth_rhel;
  const double dy = (asteroid.y - earth.y) / earth_rhel;
  const double dz = (asteroid.z - earth.z) / earth_rhel;
  const double cosine = earth.x / earth_rhel;
  const double sine = earth.y / earth_rhel;
  EarthFramePlace place;
  place.x = cosine * dx + sine * dy;
  place.y = cosine * dy - sine * dx;
  place.z = dz;
  place.delta = std::sqrt(dx * dx + dy * dy + dz * dz);
  return place;
}

}  // namespace zorvant
