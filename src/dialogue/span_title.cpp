#include "dialogue/span_title.h"

#include <algorithm>
#include <cmath>

#include "common/console_output.h"
#include "orbits/julian_day.h"

namespace zorvant {
namespace {

constexpr std::size_t kDateLength = 10;  // "2019-07-02" of "2019-07-02 00:00"

// The calendar date of jd; "unknown" beyond the calendar's years.
std::string date_text(double jd) {
  const std::string moment = calendar_text(jd);
  const std::size_t blank = moment.find(' ');
  return blank == std::string::npos ? moment : moment.substr(0, std::min(blank, kDateLength));
}

}  // namespace

std::string span_title(double first_jd, double last_jd, double output_step_years) {
  if (!std::isfinite(first_jd) || !std::isfinite(last_jd)) return "";
  return date_text(first_jd) + " TO " + date_text(last_jd) + ", OUTPUT STEP " +
         nine_digit_value(output_step_years) + " YEARS";
}

}  // namespace zorvant
