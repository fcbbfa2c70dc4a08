// A stand-in for the ephemeris layer until it is merged: the Sun fixed at the barycentre, the
// other bodies on circular orbits in the ecliptic (the Moon about the Earth).
#include <cmath>
#include <numbers>

#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {
namespace {
constexpr double kEps0 = 84381.448 / 3600.0 * std::numbers::pi / 180.0;
constexpr double kRadius[kBodyCount] = {0, 0.387, 0.723, 1.0, 0.00257, 1.524, 5.2, 9.54, 19.2,
                                        30.1, 39.5, 2.77, 2.77, 2.36};
void circular(double jd, int k, Vec3& r, Vec3& v) {
  if (k == 0) { r = {}; v = {}; return; }
  const double centre_gm = k == 4 ? kBodyGm[3] : kBodyGm[0];
  const double n = std::sqrt(centre_gm / std::pow(kRadius[k], 3));
  const double phase = n * (jd - 2451545.0) + k;
  const Vec3 er{kRadius[k] * std::cos(phase), kRadius[k] * std::sin(phase), 0.0};
  const Vec3 ev{-kRadius[k] * n * std::sin(phase), kRadius[k] * n * std::cos(phase), 0.0};
  r = ecliptic_to_icrf(er);
  v = ecliptic_to_icrf(ev);
  if (k == 4) {
    Vec3 re, ve;
    circular(jd, 3, re, ve);
    r = r + re;
    v = v + ve;
  }
}
}  // namespace

const std::array<double, kBodyCount> kBodyGm = {
    0.295912208285591100e-03, 0.491248045036476000e-10, 0.724345233264412000e-09,
    0.888769244512563400e-09, 0.109318945074237400e-10, 0.954954869555077000e-10,
    0.282534584083387000e-06, 0.845970607324503000e-07, 0.129202482578296000e-07,
    0.152435734788511000e-07, 0.217844105197418000e-11, 0.140047655617234400e-12,
    0.310444819893871300e-13, 0.385475018780881000e-13};
const std::array<double, kBodyCount> kBodyRadiusKm = {
    696000, 2439.7, 6051.8, 6371.0, 1737.4, 3389.5, 69911, 58232, 25362, 24622, 1188.3,
    469.7, 256, 262.7};

std::optional<SolarSystemTable> SolarSystemTable::build(double first_jd, double last_jd,
                                                        std::string*, const std::string&) {
  SolarSystemTable table;
  table.first_jd_ = first_jd - 10.0;
  table.last_jd_ = last_jd + 10.0;
  return table;
}
double SolarSystemTable::first_jd() const { return first_jd_; }
double SolarSystemTable::last_jd() const { return last_jd_; }
void SolarSystemTable::states(double jd, BodyStates& out) const {
  for (int k = 0; k < kBodyCount; ++k)
    circular(jd, k, out.position[static_cast<std::size_t>(k)], out.velocity[static_cast<std::size_t>(k)]);
}
void SolarSystemTable::positions(double jd, std::array<Vec3, kBodyCount>& out) const {
  Vec3 v;
  for (int k = 0; k < kBodyCount; ++k) circular(jd, k, out[static_cast<std::size_t>(k)], v);
}
Vec3 ecliptic_to_icrf(const Vec3& v) {
  const double c = std::cos(kEps0), s = std::sin(kEps0);
  return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vec3 icrf_to_ecliptic(const Vec3& v) {
  const double c = std::cos(kEps0), s = std::sin(kEps0);
  return {v.x, c * v.y + s * v.z, -s * v.y + c * v.z};
}
}  // namespace zorvant::ephemeris
