#pragma once
// The field of the precise model on a massless asteroid: the Sun, the planets, Pluto, the Moon,
// Ceres, Pallas and Vesta as point masses where the ephemeris puts them, and the Sun's relativity
// in its test-particle form. Barycentric ICRF axes; AU, days (TDB), AU/day, GM in AU^3/day^2.
#include <array>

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

// The bodies at t_start + offset days after epoch_jd (TDB), to the precision of the sum: read
// from the table at the Julian Day epoch_jd + t_start holds and the rest as a part of a day, so
// that the moment is not rounded to the 4.7e-10 days of one double near JD 2.46e6 (1.2 m of the
// Earth's motion, a jitter that the integrator's error estimate would take for the field's own).
void bodies_at(const ephemeris::SolarSystemTable& table, double epoch_jd, double t_start,
               double offset, ephemeris::BodyStates& out);
inline void bodies_at(const ephemeris::SolarSystemTable& table, double epoch_jd, double t,
                      ephemeris::BodyStates& out) {
  bodies_at(table, epoch_jd, t, 0.0, out);
}

// No body at the origin: the frame is the barycentric one.
constexpr int kBarycentre = -1;

// The field, in the barycentric frame or in a frame with its origin at the centre of a body (its
// axes the ICRF's). Near a body the asteroid is integrated relative to it: barycentric positions
// of about 1 AU are rounded to 1e-16 AU, and the body's pull on a rounded position jitters by
// 1e-16 AU over the distance, a noise that at a few hundred thousand km from the Earth is as
// large as the integrator's error estimate allows; relative to the body it is not there.
class PreciseForce {
 public:
  // table: the bodies; epoch_jd: the Julian Day (TDB) of t = 0.
  PreciseForce(const ephemeris::SolarSystemTable& table, double epoch_jd)
      : table_(table), epoch_jd_(epoch_jd) {}
  // The bodies' velocities (AU/day) that the Sun's relativity takes for the next step: those at
  // its start. The relativity term is 1e-8 of the field and the velocities change by 1e-6 in a
  // step, so the positions alone are read at each evaluation, at half the cost.
  void set_velocities(const ephemeris::BodyStates& at_step_start) {
    velocities_ = at_step_start.velocity;
  }
  // centre: the index (ephemeris::Body) of the body at the origin, or kBarycentre.
  void set_centre(int centre) { centre_ = centre; }
  int centre() const { return centre_; }
  // The acceleration (AU/day^2) at t_start + offset days since the epoch, position r (AU) and
  // velocity v (AU/day) in the current frame; in a body's frame, less that body's own acceleration.
  Vec3 operator()(double t_start, double offset, const Vec3& r, const Vec3& v) const;

 private:
  const ephemeris::SolarSystemTable& table_;
  double epoch_jd_;
  int centre_ = kBarycentre;
  std::array<Vec3, ephemeris::kBodyCount> velocities_{};
};

}  // namespace zorvant
