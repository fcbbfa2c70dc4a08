#pragma once
// Right-aligned fixed-width number fields of the program's data files (the trajectory file and the
// close-approach file). A field never changes its width: a value that does not fit is written as
// asterisks over the whole field, a value that is not a number as "NaN" and an infinite one as
// "Infinity" or "-Infinity" (or "Inf", "-Inf", asterisks, as the width allows), right-aligned.
#include <string>
#include <string_view>

namespace zorvant {

// Fixed-point field: the value rounded to `decimals` decimals, right-aligned in `width` columns
// ("      0.50" for 0.5 in 10 columns with 2 decimals). The zero before the point is dropped only
// when the field would otherwise be one column too narrow.
std::string fixed_field(double value, int width, int decimals);

// Exponent field: "0." and `digits` significant digits, then E and a signed two-digit exponent
// ("0.123456E+02"), right-aligned in `width` columns, a minus sign before negative values, zero as
// 0.000000E+00. An exponent of three digits takes the place of the E ("0.100000-100").
std::string exponent_field(double value, int width, int digits);

// A text field: text cut to width characters or filled out with blanks.
std::string fit_to_width(std::string_view text, std::size_t width);

// text without its leading and trailing blanks (inner blanks stay).
std::string_view without_surrounding_blanks(std::string_view text);

// Whole-number field: the digits (and a minus sign) right-aligned in `width` columns.
std::string integer_field(long long value, int width);

}  // namespace zorvant
