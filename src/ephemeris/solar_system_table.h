#pragma once
// The bodies of the precise model, sampled once from the ephemeris into Chebyshev segments and then
// read at any moment of the span. Barycentric, geometric, in the axes of the ICRF (equatorial, J2000);
// positions in AU, velocities in AU/day, time as Julian Day in TDB.
// (A copy of the agreed interface until the ephemeris layer is merged; tests link a stand-in.)
#include <array>
#include <optional>
#include <string>
#include "common/vec3.h"

namespace zorvant::ephemeris {

// The massive bodies of the precise model, in this order.
enum class Body : int { sun, mercury, venus, earth, moon, mars, jupiter, saturn, uranus, neptune,
                        pluto, ceres, pallas, vesta };
constexpr int kBodyCount = 14;

// GM of each body, AU^3/day^2 (DE430/DE431 values), indexed by Body.
extern const std::array<double, kBodyCount> kBodyGm;
// Mean radius of each body, km (for collisions).
extern const std::array<double, kBodyCount> kBodyRadiusKm;

struct BodyStates {
  std::array<Vec3, kBodyCount> position;  // AU, barycentric ICRF
  std::array<Vec3, kBodyCount> velocity;  // AU/day
};

class SolarSystemTable {
 public:
  static std::optional<SolarSystemTable> build(double first_jd, double last_jd, std::string* problem,
                                               const std::string& ephemeris_path = "");
  double first_jd() const;
  double last_jd() const;
  void states(double jd, BodyStates& out) const;
  void positions(double jd, std::array<Vec3, kBodyCount>& out) const;

 private:
  double first_jd_ = 0.0;
  double last_jd_ = 0.0;
};

Vec3 ecliptic_to_icrf(const Vec3& v);
Vec3 icrf_to_ecliptic(const Vec3& v);
}  // namespace zorvant::ephemeris
