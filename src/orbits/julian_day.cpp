#include "orbits/julian_day.h"

#include <cmath>
#include <cstdio>

namespace zorvant {
namespace {

constexpr std::int32_t kDayNumberOrigin = 2450001;  // Julian Day Number of day number 0 (1995 Oct 10)
constexpr double kFirstGregorianDay = 2299161.0;    // Julian Day Number of 1582 October 15
constexpr int kLastJulianYear = 1582;               // 1582 October 15 is the first Gregorian date
constexpr int kGregorianMonth = 10;
constexpr int kGregorianDay = 15;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kEarliestShownJd = -1930999.5;     // -9999 January 1 (Julian calendar), days
constexpr double kLatestShownJd = 5373484.5;        // 10000 January 1, days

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

CalendarMoment calendar_moment(double jd) {
  // Meeus, Astronomical Algorithms, chapter 7, on the Julian Day of the minute nearest to jd.
  const double minutes = std::round((jd + 0.5) * kMinutesPerDay);
  const double z = std::floor(minutes / kMinutesPerDay);  // the Julian Day Number of the date
  const int minute_of_day = static_cast<int>(minutes - z * kMinutesPerDay);
  double a = z;
  if (z >= kFirstGregorianDay) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - std::floor(alpha / 4.0);
  }
  const double b = a + 1524.0;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  CalendarMoment moment;
  moment.day = static_cast<int>(b - d - std::floor(30.6001 * e));
  moment.month = static_cast<int>(e < 14.0 ? e - 1.0 : e - 13.0);
  moment.year = static_cast<int>(moment.month > 2 ? c - 4716.0 : c - 4715.0);
  moment.hour = minute_of_day / 60;
  moment.minute = minute_of_day % 60;
  return moment;
}

double julian_day_of_date(int year, int month, int day) {
  // Meeus, Astronomical Algorithms, chapter 7: January and February count as the months 13 and 14
  // of the year before; floor instead of truncation keeps it right before the year -4716.
  double y = year;
  double m = month;
  if (month <= 2) {
    y -= 1.0;
    m += 12.0;
  }
  const bool gregorian = year > kLastJulianYear ||
                         (year == kLastJulianYear && (month > kGregorianMonth ||
                                                     (month == kGregorianMonth && day >= kGregorianDay)));
  double leap_correction = 0.0;  // days the Gregorian calendar has dropped by that date
  if (gregorian) {
    const double centuries = std::floor(y / 100.0);
    leap_correction = 2.0 - centuries + std::floor(centuries / 4.0);
  }
  return std::floor(365.25 * (y + 4716.0)) + std::floor(30.6001 * (m + 1.0)) + day +
         leap_correction - 1524.5;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month != 2) return kDays[month - 1];
  const bool every_fourth = year % 4 == 0;
  const bool leap = year > kLastJulianYear ? every_fourth && (year % 100 != 0 || year % 400 == 0)
                                           : every_fourth;
  return leap ? 29 : 28;
}

std::string calendar_text(double jd) {
  if (!(jd >= kEarliestShownJd && jd < kLatestShownJd)) return "unknown";
  const CalendarMoment m = calendar_moment(jd);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                m.minute);
  return text;
}

}  // namespace zorvant
