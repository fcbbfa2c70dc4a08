#include "orbits/julian_day.h"

namespace zorvant {
namespace {

constexpr std::int32_t kDayNumberOrigin = 2450001;  // Julian Day Number of day number 0 (1995 Oct 10)

std::int32_t century_years(char c) {
  switch (c) {
    case 'I': return 1800;
    case 'J': return 1900;
    case 'K': return 2000;
    default: return 0;
  }
}

// '1'-'9' are 1 to 9, then letters from 'A' (10) up to last_letter; anything else 0.
std::int32_t packed_digit(char c, char last_letter) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= last_letter) return c - 'A' + 10;
  return 0;
}

}  // namespace

void pacjd(const char& century, const std::int32_t& year, const char& month, const char& day,
           std::int32_t& day_number) {
  const std::int32_t y = century_years(century) + year;
  const std::int32_t m = packed_digit(month, 'C');
  const std::int32_t d = packed_digit(day, 'V');
  // Fliegel and Van Flandern's Julian Day Number of a Gregorian date; C++ division truncates toward
  // zero, as the formula requires.
  const std::int32_t jan_feb = (m - 14) / 12;  // -1 in January and February, 0 otherwise
  const std::int32_t jdn = d - 32075 + 1461 * (y + 4800 + jan_feb) / 4 +
                           367 * (m - 2 - 12 * jan_feb) / 12 -
                           3 * ((y + 4900 + jan_feb) / 100) / 4;
  day_number = jdn - kDayNumberOrigin;
}

}  // namespace zorvant
