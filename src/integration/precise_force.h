#pragma once
// The field of the precise model on a massless asteroid: the Sun, the planets, Pluto, the Moon,
// Ceres, Pallas and Vesta as point masses where the ephemeris puts them, and the Sun's relativity
// in its test-particle form. Barycentric ICRF axes; AU, days (TDB), AU/day, GM in AU^3/day^2.
#include "common/vec3.h"
#include "ephemeris/solar_system_table.h"

namespace zorvant {

constexpr double kKmPerAu = 149597870.7;         // the IAU's astronomical unit, km
constexpr double kSecondsPerDay = 86400.0;       // s
constexpr double kSpeedOfLightKmPerS = 299792.458;
constexpr double kSpeedOfLight = kSpeedOfLightKmPerS * kSecondsPerDay / kKmPerAu;  // AU/day

// The Sun's relativistic acceleration of a test particle at heliocentric r (AU) moving with
// heliocentric v (AU/day): GM/(c^2 r^3) [(4 GM/r - v^2) r + 4 (r.v) v], AU/day^2.
Vec3 solar_relativity(double sun_gm, const Vec3& r, const Vec3& v);

class PreciseForce {
 public:
  // table: the bodies; epoch_jd: the Julian Day (TDB) of t = 0.
  PreciseForce(const ephemeris::SolarSystemTable& table, double epoch_jd)
      : table_(table), epoch_jd_(epoch_jd) {}
  // The Sun's barycentric velocity (AU/day) that the relativity term takes the asteroid's
  // heliocentric velocity against; it changes by a few parts in 1e7 in a step of days, so the
  // run sets it once a step.
  void set_sun_velocity(const Vec3& velocity) { sun_velocity_ = velocity; }
  // The acceleration (AU/day^2) at t days since the epoch, barycentric position r (AU) and
  // velocity v (AU/day).
  Vec3 operator()(double t, const Vec3& r, const Vec3& v) const;

 private:
  const ephemeris::SolarSystemTable& table_;
  double epoch_jd_;
  Vec3 sun_velocity_;
};

}  // namespace zorvant
