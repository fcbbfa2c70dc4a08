#pragma once
// A distance with its unit, as a command line gives it, read into AU.
#include <string_view>

#include "common/text_reading.h"

namespace zorvant {

// Given a number and its unit, "0.05au", "20ld", "1e6km" (blanks may stand between them; the unit
// in small or capital letters: au, ld for lunar distances of kKmPerLunarDistance km, km), returns
// the distance in AU. A distance that is zero, negative, not finite or beyond the range of numbers,
// a missing or unknown unit, hex, and anything else are refused with a one-line reason that names
// the units.
TextReading<double> read_distance_au(std::string_view text);

}  // namespace zorvant
