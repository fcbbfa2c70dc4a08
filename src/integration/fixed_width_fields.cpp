#include "integration/fixed_width_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  // %.*f rounds the exact binary value to nearest, as the fields need; the buffer holds any double.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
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
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
    const std::string scientific = buffer;
    const auto e_at = scientific.find('e');
    mantissa = scientific.substr(0, 1) + scientific.substr(2, e_at - 2);
    exponent = std::atoi(scientific.c_str() + e_at + 1) + 1;
  }
  const int magnitude = std::abs(exponent);
  if (magnitude > kLargestThreeDigitExponent) return std::string(width, '*');
  char exponent_text[8];
  if (magnitude <= kLargestTwoDigitExponent)
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  else
    std::snprintf(exponent_text, sizeof exponent_text, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  return right_aligned(std::string(sign) + "0." + mantissa + exponent_text, width);
}

std::string integer_field(long long value, int width) {
  return right_aligned(std::to_string(value), width);
}

}  // namespace zorvant
