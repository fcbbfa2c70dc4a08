#include "integration/precise_force.h"

#include <array>

namespace zorvant {

Vec3 solar_relativity(double sun_gm, const Vec3& r, const Vec3& v) {
  const double d = norm(r);
  const double factor = sun_gm / (kSpeedOfLight * kSpeedOfLight * d * d * d);
  return factor * ((4.0 * sun_gm / d - dot(v, v)) * r + (4.0 * dot(r, v)) * v);
}

Vec3 PreciseForce::operator()(double t, const Vec3& r, const Vec3& v) const {
  std::array<Vec3, ephemeris::kBodyCount> bodies;
  table_.positions(epoch_jd_ + t, bodies);
  Vec3 sum;
  for (int k = 0; k < ephemeris::kBodyCount; ++k) {
    const Vec3 d = r - bodies[static_cast<std::size_t>(k)];
    const double distance = norm(d);
    sum += (-ephemeris::kBodyGm[static_cast<std::size_t>(k)] / (distance * distance * distance)) * d;
  }
  const auto sun = static_cast<std::size_t>(ephemeris::Body::sun);
  return sum + solar_relativity(ephemeris::kBodyGm[sun], r - bodies[sun], v - sun_velocity_);
}

}  // namespace zorvant
