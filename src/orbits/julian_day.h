#pragma once
// Packed calendar dates of the catalogue and their day numbers.
#include <cstdint>
#include <string>

namespace zorvant {

constexpr double kDayNumberToJulianDay = 2450000.5;  // day number + this = Julian Day at 0 h, days

// Day number of a packed date: the Julian Day Number (Gregorian calendar) minus 2450001, so that the
// Julian Day at 0 h of the date is day_number + kDayNumberToJulianDay.
// century: 'I' 1800, 'J' 1900, 'K' 2000; year: 0 to 99 within the century; month: '1'-'9', 'A'-'C'
// for 1 to 12; day: '1'-'9', 'A'-'V' for 1 to 31. A character outside its table counts 0.
// 32-bit integer arithmetic with truncating division, whatever the date.
void pacjd(const char& century, const std::int32_t& year, const char& month, const char& day,
           std::int32_t& day_number);

// A moment of the calendar, to the minute. Dates from 1582 October 15 on are Gregorian, earlier
// ones Julian, as astronomical almanacs and ephemeris services give them.
struct CalendarMoment {
  int year = 0;    // astronomical numbering: 0 is 1 BC
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
};

// The Julian Day at 0 h of a calendar date (year in astronomical numbering, month 1 to 12, day 1
// to 31): Gregorian from 1582 October 15 on, Julian before, as calendar_moment reads them. The
// inverse of calendar_moment for every date from the year -4712 on; a day past the month's end
// counts on into the next month. In the time scale the caller means by the date.
double julian_day_of_date(int year, int month, int day);

// The days of a month (1 to 12) of the calendar in use that year: leap years Gregorian from 1583
// on (every fourth, but not the centuries that 400 does not divide), Julian up to 1582 (every
// fourth). October 1582 still has 31 days, of which the 5th to the 14th do not exist.
int days_in_month(int year, int month);

// The calendar moment of Julian Day jd, rounded to the nearest minute (in the time scale of jd:
// TT for the run's Julian Days). jd must be finite.
CalendarMoment calendar_moment(double jd);

// "2029-04-13 21:46": the moment of jd as calendar_moment gives it; "unknown" for a jd that is not
// finite or lies beyond the years -9999 to 9999.
std::string calendar_text(double jd);

}  // namespace zorvant
