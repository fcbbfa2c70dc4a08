#include "common/fixed_width_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zorvant {
namespace {

constexpr int kLargestTwoDigitExponent = 99;
constexpr int kLargestThreeDigitExponent = 999;

std::string right_aligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

// "NaN", "Infinity", "-Infinity" or the short forms, for values that are not finite.
std::string not_finite_field(double value, int width) {
  if (std::isnan(value)) return right_aligned("NaN", width);
  const std::string sign = value < 0 ? "-" : "";
  const std::string word = sign + "Infinity";
  if (static_cast<int>(word.size()) <= width) return right_aligned(word, width);
  return right_aligned(sign + "Inf", width);
}

}  // namespace

std::string fixed_field(double value, int width, int decimals) {
  if (!std::isfinite(value)) return not_finite_field(value, width);
  // to_chars rounds the exact binary value to nearest, as printf's %.*f does; the buffer holds any
  // double.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                     decimals);
  std::string text(buffer, written.ptr);
  if (static_cast<int>(text.size()) == width + 1) {
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  }
  return right_aligned(text, width);
}

std::string exponent_field(double value, int width, int digits) {
  if (!std::isfinite(value)) return not_finite_field(value, width);
  const char* sign = std::signbit(value) && value != 0.0 ? "-" : "";
  int exponent = 0;
  std::string mantissa(digits, '0');
  if (value != 0.0) {
    // d.ddddde+xx rounded to `digits` significant digits, then read as 0.dddddd times 10^(xx+1).
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, digits - 1);
    const std::string_view scientific(buffer, written.ptr - buffer);
    const auto e_at = scientific.find('e');
    mantissa = std::string(scientific.substr(0, 1));
    if (e_at > 2) mantissa += scientific.substr(2, e_at - 2);
    std::from_chars(scientific.data() + e_at + 2, scientific.data() + scientific.size(), exponent);
    if (scientific[e_at + 1] == '-') exponent = -exponent;
    exponent += 1;
  }
  const int magnitude = std::abs(exponent);
  if (magnitude > kLargestThreeDigitExponent) return std::string(width, '*');
  // E and two digits, or the sign and three digits in the place of the E and the sign.
  std::string exponent_text = magnitude <= kLargestTwoDigitExponent ? "E" : "";
  exponent_text += exponent < 0 ? '-' : '+';
  if (magnitude > kLargestTwoDigitExponent) exponent_text += char('0' + magnitude / 100);
  exponent_text += char('0' + magnitude / 10 % 10);
  exponent_text += char('0' + magnitude % 10);
  return right_aligned(std::string(sign) + "0." + mantissa + exponent_text, width);
}

std::string integer_field(long long value, int width) {
  return right_aligned(std::to_string(value), width);
}

std::string fit_to_width(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string_view without_surrounding_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace zorvant
