#include "survey/survey_rows.h"

#include <charconv>
#include <cmath>

#include "common/constants.h"
#include "common/fixed_width_fields.h"
#include "orbits/julian_day.h"
#include "orbits/body_list.h"
#include "orbits/planets.h"

namespace zorvant {
namespace {

const char* planet_name(int code) {
  const char* body = body_name_of_code(code);
  return body != nullptr ? body : "unknown";
}

}  // namespace

std::string full_precision(double value) {
  if (std::isnan(value)) return "nan";
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "nan";
}

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<double> speed_at_infinity_km_s(double energy) {
  if (!(energy > 0.0)) return std::nullopt;
  return std::sqrt(2.0 * energy) / kKmPerSecInAuPerYear;
}

std::string survey_row(const CatalogueRecord& record, const Approach& approach,
                       std::string_view model) {
  const std::optional<double> v_inf = speed_at_infinity_km_s(approach.energy);
  const double jd = record.epoch + kDaysPerYear * approach.t_years;  // as the close-approach file
  return csv_field(without_surrounding_blanks(record.desig)) + "," + csv_field(without_surrounding_blanks(record.astname)) + "," +
         planet_name(approach.planet_code) + "," + full_precision(jd) + "," + calendar_text(jd) +
         "," + full_precision(approach.distance_au) + "," +
         full_precision(approach.distance_au / kAuPerKm) + "," +
         full_precision(approach.distance_au / approach.planet_radius_au) + "," +
         full_precision(approach.speed_km_s) + "," + full_precision(approach.energy) + "," +
         (approach.collision ? "true" : "false") + "," + (v_inf ? full_precision(*v_inf) : "") + "," +
         (record.h_given ? full_precision(record.h) : "") + "," + csv_field(model);
}

}  // namespace zorvant
