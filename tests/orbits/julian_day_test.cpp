#include "orbits/julian_day.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvant {
namespace {

struct PackedDateCase {
  const char* packed;  // century letter, two year digits, month and day characters
  std::int32_t day_number;
  double epoch_jd;     // Julian Day at 0 h, days
};

TEST(Pacjd, PackedDatesGiveTheirDayNumbers) {
  const PackedDateCase cases[] = {
      {"J9611", 83, 2450083.5},       // 1996 January 1
      {"J998A", 1400, 2451400.5},     // 1999 August 10, the planet table's epoch
      {"K0011", 1544, 2451544.5},     // 2000 January 1
      {"K002T", 1603, 2451603.5},     // 2000 February 29 (leap year)
      {"J002T", -34921, 2415079.5},   // 1900 February 29, which 1900 lacks: March 1
      {"K0431", 3065, 2453065.5},     // 2004 March 1
      {"K043A", 3074, 2453074.5},     // 2004 March 10
      {"K07CV", 4465, 2454465.5},     // 2007 December 31
      {"I0031", -71445, 2378555.5},   // 1800 March 1
      {"K0010", 1543, 2451543.5},     // day character zero: 1999 December 31
      {"K0001", 1513, 2451513.5},     // month character zero: 1999 December 1
      {"K1972", 8666, 2458666.5},     // 2019 July 2, the catalogue's epoch
  };
  for (const auto& c : cases) {
    const char century = c.packed[0];
    const std::int32_t year = (c.packed[1] - '0') * 10 + (c.packed[2] - '0');
    std::int32_t day_number = 12345;
    pacjd(century, year, c.packed[3], c.packed[4], day_number);
    EXPECT_EQ(day_number, c.day_number) << c.packed;
    EXPECT_EQ(day_number + kDayNumberToJulianDay, c.epoch_jd) << c.packed;
  }
}

TEST(Pacjd, UnknownCharactersCountZero) {
  std::int32_t unknown_century = 0, bare_year = 0;
  pacjd('X', 19, '7', '2', unknown_century);
  pacjd('\0', 19, '7', '2', bare_year);
  EXPECT_EQ(unknown_century, bare_year);  // both the year 19 of our era
  std::int32_t lower_case_day = 0, day_zero = 0;
  pacjd('K', 0, '1', 'a', lower_case_day);
  pacjd('K', 0, '1', '0', day_zero);
  EXPECT_EQ(lower_case_day, day_zero);
  std::int32_t day_w = 0;
  pacjd('K', 0, '1', 'W', day_w);  // past V (31): unknown
  EXPECT_EQ(day_w, day_zero);
}

// Julian Days and their calendar moments, from almanacs: the Gregorian calendar from 1582 October 15
// on, the Julian before it.
TEST(CalendarMoment, JulianDaysGiveTheirDatesToTheMinute) {
  struct Case {
    double jd;
    const char* text;
  };
  const Case cases[] = {
      {2451545.0, "2000-01-01 12:00"},
      {2458666.5, "2019-07-02 00:00"},
      {2462240.406, "2029-04-13 21:45"},
      {2451544.4996, "1999-12-31 23:59"},  // 35 s before midnight: the nearest minute
      {2451544.4999, "2000-01-01 00:00"},  // 9 s before: rounds into the next day
      {2299160.5, "1582-10-15 00:00"},  // the first Gregorian day
      {2299159.5, "1582-10-04 00:00"},  // the Julian day before it
      {2086307.5, "1000-01-01 00:00"},  // Julian calendar, 5 days behind the Gregorian
      {2816787.5, "3000-01-01 00:00"},
      {2460311.25, "2024-01-01 18:00"},
      {2460369.5, "2024-02-29 00:00"},  // a leap day
      {1721423.5, "0001-01-01 00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar_text(c.jd), c.text) << c.jd;
  EXPECT_EQ(calendar_text(std::nan("")), "unknown");
  EXPECT_EQ(calendar_text(1e300), "unknown");
}

// Every day of the years -4712 to 9999 read back: the date of a Julian Day gives that Julian Day,
// over both calendars and the ten days that 1582 dropped.
TEST(JulianDayOfDate, IsTheInverseOfCalendarMomentOnEveryDay) {
  constexpr double kFirstJd = 0.5;            // -4712 January 2, 0 h
  constexpr double kLastJd = 5373484.5;       // 10000 January 1, 0 h
  int wrong = 0;
  for (double jd = kFirstJd; jd < kLastJd; jd += 1.0) {
    const CalendarMoment m = calendar_moment(jd);
    if (julian_day_of_date(m.year, m.month, m.day) != jd && ++wrong <= 5)
      ADD_FAILURE() << jd << " is " << m.year << "-" << m.month << "-" << m.day;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(JulianDayOfDate, DatesOfTheAlmanacs) {
  struct Case {
    int year, month, day;
    double jd;
  };
  const Case cases[] = {
      {2029, 4, 13, 2462239.5}, {2000, 1, 1, 2451544.5},  {1582, 10, 15, 2299160.5},
      {1582, 10, 4, 2299159.5}, {1000, 1, 1, 2086307.5},  {0, 1, 1, 1721057.5},
      {-4712, 1, 1, -0.5},      {2024, 2, 29, 2460369.5}, {1900, 3, 1, 2415079.5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(julian_day_of_date(c.year, c.month, c.day), c.jd) << c.year << "-" << c.month;
}

TEST(DaysInMonth, LeapYearsOfEachCalendar) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {
      {2029, 2, 28}, {2028, 2, 29}, {2000, 2, 29}, {2100, 2, 28}, {1900, 2, 28},
      {1700, 2, 28}, {1500, 2, 29},  // Julian: every fourth year
      {1600, 2, 29}, {0, 2, 29},     {2029, 4, 30}, {2029, 12, 31}, {1582, 10, 31},
      {2029, 13, 0}, {2029, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

}  // namespace
}  // namespace zorvant
