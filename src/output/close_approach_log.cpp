#include "output/close_approach_log.h"

#include "common/constants.h"
#include "common/fixed_width_fields.h"

namespace zorvant {
namespace {

constexpr int kJdWidth = 14, kJdDecimals = 2;
constexpr int kDminWidth = 10, kDminDecimals = 1;
constexpr int kVpWidth = 10, kVpDecimals = 2;
constexpr int kEnergyWidth = 12, kEnergyDecimals = 4;
constexpr int kPlanetWidth = 5;

}  // namespace

std::string close_approach_record(double jd_close, double dmin_in_radii, double vp_km_per_s,
                                  double energy, int planet_code) {
  return fixed_field(jd_close, kJdWidth, kJdDecimals) +
         fixed_field(dmin_in_radii, kDminWidth, kDminDecimals) +
         fixed_field(vp_km_per_s, kVpWidth, kVpDecimals) +
         fixed_field(energy, kEnergyWidth, kEnergyDecimals) + integer_field(planet_code, kPlanetWidth);
}

ConsoleLine collision_line(int planet_code) {
  ConsoleLine line;
  line.text(kCollisionText).whole(planet_code);
  return line;
}

ConsoleLine evacuation_line() {
  ConsoleLine line;
  line.text(kEvacuateText);
  return line;
}

bool CloseApproachLog::open(const std::string& name) {
  return claim(name) == OutputTextFile::Claim::claimed && begin();
}

bool CloseApproachLog::begin() { return file_.begin(ConsoleLine().text(kCloseApproachHeader).str()); }

void CloseApproachLog::write(const Approach& approach, double epoch_jd) {
  double vp = approach.speed_km_s;
  if (vp > kVpCap) vp = kVpCap;
  double shown_energy = approach.energy;
  if (approach.energy < -kEnergyLimit) shown_energy = -kEnergyShownBeyondLimit;
  if (approach.energy > kEnergyLimit) shown_energy = kEnergyShownBeyondLimit;
  const double jd_close = epoch_jd + kDaysPerYear * approach.t_years;
  write_record(jd_close, approach.distance_au / approach.planet_radius_au, vp, shown_energy,
               approach.planet_code);
  if (approach.collision) write_collision(approach.planet_code);
}

void CloseApproachLog::write_record(double jd_close, double dmin_in_radii, double vp_km_per_s,
                                    double energy, int planet_code) {
  file_.put(close_approach_record(jd_close, dmin_in_radii, vp_km_per_s, energy, planet_code) + "\n");
  file_.flush();
}

void CloseApproachLog::write_collision(int planet_code) {
  file_.put(collision_line(planet_code).str() + evacuation_line().str());
  file_.flush();
}

}  // namespace zorvant
