#pragma once
// Packed calendar dates of the catalogue and their day numbers.
#include <cstdint>

namespace zorvant {

constexpr double kDayNumberToJulianDay = 2450000.5;  // day number + this = Julian Day at 0 h, days

// Day number of a packed date: the Julian Day Number (Gregorian calendar) minus 2450001, so that the
// Julian Day at 0 h of the date is day_number + kDayNumberToJulianDay.
// century: 'I' 1800, 'J' 1900, 'K' 2000; year: 0 to 99 within the century; month: '1'-'9', 'A'-'C'
// for 1 to 12; day: '1'-'9', 'A'-'V' for 1 to 31. A character outside its table counts 0.
// 32-bit integer arithmetic with truncating division, whatever the date.
void pacjd(const char& century, const std::int32_t& year, const char& month, const char& day,
           std::int32_t& day_number);

}  // namespace zorvant
