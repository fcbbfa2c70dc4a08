#include "catalogue/designation.h"

#include <array>

namespace zorvant {
namespace {

constexpr int kBase = 62;                   // digits, capital letters, small letters
constexpr long long kDigitsOnlyBelow = 100000;     // numbers written as five digits
constexpr long long kLetterAndDigitsBelow = 620000;  // numbers written as a letter and four digits
constexpr long long kTenThousand = 10000;
constexpr int kSmallestCentury = 10;        // century letter A: the years 1000 to 1099
constexpr int kLargestCentury = 35;         // century letter Z: the years 3500 to 3599
constexpr int kLargestCycle = 619;          // "z9": the largest cycle count of two characters
constexpr int kCyclesInDigits = 100;        // cycle counts written as two digits
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kSurveyNumberDigits = 4;
constexpr std::size_t kLongestNumberText = 12;  // more digits than any packable number has

// The surveys' readable suffixes and their packed prefixes.
struct Survey {
  std::string_view readable, packed;
};
constexpr std::array<Survey, 4> kSurveys{
    {{"P-L", "PLS"}, {"T-1", "T1S"}, {"T-2", "T2S"}, {"T-3", "T3S"}}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool all_digits(std::string_view text) {
  for (const char c : text)
    if (!is_digit(c)) return false;
  return true;
}

// A half-month letter: A..Y without I. A second letter: A..Z without I.
bool is_half_month_letter(char c) { return is_capital(c) && c != 'I' && c != 'Z'; }
bool is_second_letter(char c) { return is_capital(c) && c != 'I'; }

char base62_character(int value) {
  if (value < 10) return static_cast<char>('0' + value);
  if (value < 36) return static_cast<char>('A' + value - 10);
  return static_cast<char>('a' + value - 36);
}

// The value of a base-62 character; -1 for any other character.
int base62_value(char c) {
  if (is_digit(c)) return c - '0';
  if (is_capital(c)) return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

long long digits_value(std::string_view digits) {
  long long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// value as exactly width digits, leading zeros included (value < 10^width).
std::string zero_padded(long long value, std::size_t width) {
  std::string text(width, '0');
  for (std::size_t at = width; at-- > 0; value /= 10) text[at] = static_cast<char>('0' + value % 10);
  return text;
}

}  // namespace

std::optional<std::string> pack_number(long long number) {
  if (number < 1 || number > kLargestPackedNumber) return std::nullopt;
  if (number < kDigitsOnlyBelow) return zero_padded(number, kPackedNumberWidth);
  if (number < kLetterAndDigitsBelow)
    return base62_character(static_cast<int>(number / kTenThousand)) +
           zero_padded(number % kTenThousand, kPackedNumberWidth - 1);
  std::string packed(kPackedNumberWidth, '~');
  long long rest = number - kLetterAndDigitsBelow;
  for (std::size_t at = kPackedNumberWidth; at-- > 1; rest /= kBase)
    packed[at] = base62_character(static_cast<int>(rest % kBase));
  return packed;
}

std::optional<long long> unpack_number(std::string_view packed) {
  if (packed.size() != kPackedNumberWidth) return std::nullopt;
  if (packed[0] == '~') {
    long long rest = 0;
    for (const char c : packed.substr(1)) {
      const int value = base62_value(c);
      if (value < 0) return std::nullopt;
      rest = rest * kBase + value;
    }
    return kLetterAndDigitsBelow + rest;
  }
  const std::string_view low = packed.substr(1);
  const int lead = base62_value(packed[0]);
  if (lead < 0 || !all_digits(low)) return std::nullopt;
  const long long number = lead * kTenThousand + digits_value(low);
  if (number < 1) return std::nullopt;
  return number;
}

std::optional<std::string> pack_provisional(std::string_view designation) {
  if (designation.size() < kYearDigits + 2 || designation[kYearDigits] != ' ') return std::nullopt;
  const std::string_view year = designation.substr(0, kYearDigits);
  const std::string_view rest = designation.substr(kYearDigits + 1);
  if (!all_digits(year)) return std::nullopt;
  for (const Survey& survey : kSurveys)
    if (rest == survey.readable) return std::string(survey.packed) + std::string(year);

  const int century = static_cast<int>(digits_value(year.substr(0, 2)));
  if (century < kSmallestCentury || century > kLargestCentury) return std::nullopt;
  if (!is_half_month_letter(rest[0]) || rest.size() < 2 || !is_second_letter(rest[1]))
    return std::nullopt;
  const std::string_view cycle_text = rest.substr(2);
  if (!all_digits(cycle_text) || cycle_text.size() > 3 ||
      (!cycle_text.empty() && cycle_text[0] == '0'))
    return std::nullopt;
  const int cycle = static_cast<int>(digits_value(cycle_text));
  if (cycle > kLargestCycle) return std::nullopt;
  std::string packed;
  packed += base62_character(century);
  packed += year.substr(2);
  packed += rest[0];
  packed += cycle < kCyclesInDigits ? zero_padded(cycle, 2)
                                    : std::string{base62_character(cycle / 10),
                                                  static_cast<char>('0' + cycle % 10)};
  packed += rest[1];
  return packed;
}

std::optional<std::string> unpack_provisional(std::string_view packed) {
  if (packed.size() != kPackedDesignationWidth) return std::nullopt;
  for (const Survey& survey : kSurveys) {
    const std::string_view number = packed.substr(survey.packed.size());
    if (packed.substr(0, survey.packed.size()) == survey.packed &&
        number.size() == kSurveyNumberDigits && all_digits(number))
      return std::string(number) + " " + std::string(survey.readable);
  }
  const int century = base62_value(packed[0]);
  const int cycle_tens = base62_value(packed[4]);
  if (!is_capital(packed[0]) || century < kSmallestCentury || !all_digits(packed.substr(1, 2)) ||
      !is_half_month_letter(packed[3]) || cycle_tens < 0 || !is_digit(packed[5]) ||
      !is_second_letter(packed[6]))
    return std::nullopt;
  const int cycle = cycle_tens * 10 + (packed[5] - '0');
  std::string readable = std::to_string(century) + std::string(packed.substr(1, 2)) + " ";
  readable += packed[3];
  readable += packed[6];
  if (cycle > 0) readable += std::to_string(cycle);
  return readable;
}

std::optional<std::string> pack_designation(std::string_view readable) {
  std::string_view digits = readable;
  if (digits.size() >= 2 && digits.front() == '(' && digits.back() == ')')
    digits = digits.substr(1, digits.size() - 2);
  if (!digits.empty() && digits.size() <= kLongestNumberText && all_digits(digits)) {
    const auto packed = pack_number(digits_value(digits));
    if (!packed) return std::nullopt;
    return *packed + std::string(kPackedDesignationWidth - kPackedNumberWidth, ' ');
  }
  return pack_provisional(readable);
}

std::optional<std::string> unpack_designation(std::string_view field) {
  if (field.size() != kPackedDesignationWidth) return std::nullopt;
  if (field.substr(kPackedNumberWidth) == std::string_view("  ")) {
    const auto number = unpack_number(field.substr(0, kPackedNumberWidth));
    if (!number) return std::nullopt;
    return "(" + std::to_string(*number) + ")";
  }
  return unpack_provisional(field);
}

}  // namespace zorvant
