#include <cmath>
#include <numbers>

#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {
namespace {

constexpr double kObliquityJ2000Arcsec = 84381.448;  // IAU 1976 obliquity of the ecliptic at J2000
constexpr double kArcsecToRadian = std::numbers::pi / (180.0 * 3600.0);
const double kCosEps = std::cos(kObliquityJ2000Arcsec * kArcsecToRadian);
const double kSinEps = std::sin(kObliquityJ2000Arcsec * kArcsecToRadian);

}  // namespace

Vec3 ecliptic_to_icrf(const Vec3& v) {
  return {v.x, kCosEps * v.y - kSinEps * v.z, kSinEps * v.y + kCosEps * v.z};
}

Vec3 icrf_to_ecliptic(const Vec3& v) {
  return {v.x, kCosEps * v.y + kSinEps * v.z, -kSinEps * v.y + kCosEps * v.z};
}

}  // namespace zorvant::ephemeris
