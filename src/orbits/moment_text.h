#pragma once
// A moment as a command line gives it, read into a Julian Day.
#include <string_view>

#include "common/text_reading.h"

namespace zorvant {

// The moments that can be written: the Julian Days of the years 0000 to 9999, days.
constexpr double kEarliestWrittenJd = 1721057.5;  // 0000 January 1 (Julian calendar), 0 h
constexpr double kLatestWrittenJd = 5373484.5;    // 10000 January 1, 0 h: the first one too late

// Given one of
//   a calendar date         "2029-04-13"           (0 h),
//   a date and time         "2029-04-13T21:46" or "2029-04-13T21:46:30" (a blank may stand for T),
//   a Julian Day            "2462240.5"            (digits, optionally a point and more digits),
// returns its Julian Day in days. Every form is taken in the time scale of the run (TT/TDB): no
// scale is converted. Dates are Gregorian from 1582-10-15 on and Julian before, years of four
// digits 0000 to 9999 (astronomical numbering), two-digit months, days, hours, minutes and seconds.
// Anything else (month 13, day 32, 2029-02-30, 1582-10-10, hour 24, a sign, hex, an exponent,
// trailing text, an empty text, a Julian Day outside the years 0000 to 9999) is refused with a
// one-line reason.
TextReading<double> read_moment(std::string_view text);

}  // namespace zorvant
