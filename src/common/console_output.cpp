#include "common/console_output.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace zorvant {
namespace {

constexpr int kSignificantDigits = 9;
constexpr int kLowestFixedExponent = -4;  // 1e-4 is still written in fixed form
constexpr int kFirstExponentForm = 9;     // 1e9 is written in exponent form
constexpr std::size_t kLastColumn = 80;
constexpr char kShownForControlByte = '?';

bool is_control_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::ostream* console_stream = &std::cout;

// Drops trailing zeros of the fraction, keeping the decimal point.
std::string without_trailing_zeros(std::string digits) {
  const auto point = digits.find('.');
  if (point == std::string::npos) return digits + ".";
  std::size_t end = digits.size();
  while (end > point + 1 && digits[end - 1] == '0') --end;
  digits.resize(end);
  return digits;
}

}  // namespace

std::string nine_digit_value(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const double magnitude = std::fabs(value);
  const std::string sign = std::signbit(value) && magnitude != 0.0 ? "-" : "";
  if (magnitude == 0.0) return "0.";
  // The exponent after rounding to nine digits decides the form (9.9999999996e8 rounds to 1.E+09).
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  const std::string scientific = buffer;
  const auto e_at = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e_at + 1);
  if (exponent < kLowestFixedExponent || exponent >= kFirstExponentForm) {
    std::string mantissa = without_trailing_zeros(scientific.substr(0, e_at));
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.*f", kSignificantDigits - 1 - exponent, magnitude);
  return sign + without_trailing_zeros(buffer);
}

std::string console_number(double value) {
  const std::string digits = nine_digit_value(value);
  return digits[0] == '-' ? " " + digits : "  " + digits;
}

std::string without_control_bytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (is_control_byte(c)) c = kShownForControlByte;
  return shown;
}

ConsoleLine& ConsoleLine::text(std::string_view text) {
  item(without_control_bytes(text));
  return *this;
}

ConsoleLine& ConsoleLine::number(double value) {
  item(console_number(value));
  return *this;
}

ConsoleLine& ConsoleLine::whole(long long value) {
  item(" " + std::to_string(value));
  return *this;
}

void ConsoleLine::item(std::string_view text) {
  if (current_.size() > 1 && current_.size() + text.size() > kLastColumn) {
    finished_ += current_ + "\n";
    current_ = " ";
  }
  current_ += text;
}

std::string ConsoleLine::str() const { return finished_ + current_ + "\n"; }

void ConsoleLine::write() const {
  errno = 0;
  write(console_out());
  check_console_written();
}

void check_console_written() {
  if (console_out().fail()) throw ConsoleOutputFailed{errno};
}

void ConsoleLine::write(std::ostream& out) const {
  out << str();
  out.flush();
}

void say(std::string_view text) { ConsoleLine().text(text).write(); }

std::ostream& console_out() { return *console_stream; }

void set_console_out(std::ostream* out) { console_stream = out ? out : &std::cout; }

}  // namespace zorvant
