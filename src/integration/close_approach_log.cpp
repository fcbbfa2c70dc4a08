#include "integration/close_approach_log.h"

#include "dialogue/console_output.h"
#include "integration/fixed_width_fields.h"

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

bool CloseApproachLog::open(const std::string& name) {
  return claim(name) == OutputTextFile::Claim::claimed && begin();
}

bool CloseApproachLog::begin() { return file_.begin(ConsoleLine().text(kCloseApproachHeader).str()); }

void CloseApproachLog::write_record(double jd_close, double dmin_in_radii, double vp_km_per_s,
                                    double energy, int planet_code) {
  file_.put(close_approach_record(jd_close, dmin_in_radii, vp_km_per_s, energy, planet_code) + "\n");
  file_.flush();
}

void CloseApproachLog::write_collision(int planet_code) {
  const ConsoleLine collision = ConsoleLine().text(kCollisionText).whole(planet_code);
  const ConsoleLine evacuate = ConsoleLine().text(kEvacuateText);
  collision.write();
  evacuate.write();
  file_.put(collision.str() + evacuate.str());
  file_.flush();
}

CloseApproachLog& close_approach_log() {
  static CloseApproachLog log;
  return log;
}

}  // namespace zorvant
