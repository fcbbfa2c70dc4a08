#include "integration/precise_force.h"


namespace zorvant {

Vec3 solar_relativity(double sun_gm, const Vec3& r, const Vec3& v) {
  const double d = norm(r);
  const double factor = sun_gm / (kSpeedOfLight * kSpeedOfLight * d * d * d);
  return factor * ((4.0 * sun_gm / d - dot(v, v)) * r + (4.0 * dot(r, v)) * v);
}

void bodies_at(const ephemeris::SolarSystemTable& table, double epoch_jd, double t_start,
               double offset, ephemeris::BodyStates& out) {
  const double jd = epoch_jd + t_start;
  // Both differences exact: what the rounding of jd left out goes with the offset.
  table.states(jd, (t_start - (jd - epoch_jd)) + offset, out);
}

namespace {

// The pull of every body but skip on a point at r (barycentric), moving with v: the point masses
// and the Sun's relativity, AU/day^2.
using Positions = std::array<Vec3, ephemeris::kBodyCount>;

Vec3 pull_of_the_others(const Positions& position, const Positions& velocity, int skip,
                        const Vec3& r, const Vec3& v) {
  Vec3 sum;
  for (int k = 0; k < ephemeris::kBodyCount; ++k) {
    if (k == skip) continue;
    const Vec3 d = r - position[static_cast<std::size_t>(k)];
    const double distance = norm(d);
    sum += (-ephemeris::kBodyGm[static_cast<std::size_t>(k)] / (distance * distance * distance)) * d;
  }
  const auto sun = static_cast<std::size_t>(ephemeris::Body::sun);
  if (skip == static_cast<int>(sun)) return sum;
  return sum + solar_relativity(ephemeris::kBodyGm[sun], r - position[sun], v - velocity[sun]);
}

}  // namespace

Vec3 PreciseForce::operator()(double t_start, double offset, const Vec3& r, const Vec3& v) const {
  Positions position;
  const double jd = epoch_jd_ + t_start;
  table_.positions(jd, (t_start - (jd - epoch_jd_)) + offset, position);  // as bodies_at does
  if (centre_ == kBarycentre) return pull_of_the_others(position, velocities_, kBarycentre, r, v);
  // Relative to the centre: its own pull from the relative position itself, the others' on the
  // asteroid less theirs on the centre (with the Sun's relativity on both).
  const auto c = static_cast<std::size_t>(centre_);
  const double distance = norm(r);
  const Vec3 own = (-ephemeris::kBodyGm[c] / (distance * distance * distance)) * r;
  const Vec3 rc = position[c], vc = velocities_[c];
  return own + (pull_of_the_others(position, velocities_, centre_, rc + r, vc + v) -
                pull_of_the_others(position, velocities_, centre_, rc, vc));
}

}  // namespace zorvant
