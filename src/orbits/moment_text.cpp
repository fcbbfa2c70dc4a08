#include "orbits/moment_text.h"

#include <charconv>
#include <string>

#include "common/constants.h"
#include "orbits/julian_day.h"

namespace zorvant {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kLastHour = 23;
constexpr int kLastMinuteOrSecond = 59;
// 1582 October 5 to 14 exist in neither calendar: the Julian 4th is followed by the Gregorian 15th.
constexpr int kReformYear = 1582;
constexpr int kReformMonth = 10;
constexpr int kFirstDroppedDay = 5;
constexpr int kLastDroppedDay = 14;

constexpr const char* kForms =
    "a date (2029-04-13), a date and time (2029-04-13T21:46) or a Julian Day (2462240.5)";

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of `count` digits at `at` in text, or -1 when they are not all digits.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (!is_digit(text[k])) return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

std::string two_digits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

TextReading<double> not_a_moment(std::string_view text) {
  return refused<double>(quoted(text) + " is not a moment; write " + kForms);
}

// "2462240.5": digits, optionally a point and more digits.
TextReading<double> read_julian_day(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto all_digits = [](std::string_view part) {
    for (const char c : part)
      if (!is_digit(c)) return false;
    return true;
  };
  if (whole.empty() || !all_digits(whole) || !all_digits(fraction)) return not_a_moment(text);
  double jd = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jd,
                                            std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return not_a_moment(text);
  if (!(jd >= kEarliestWrittenJd && jd < kLatestWrittenJd))
    return refused<double>(quoted(text) +
                           " is not a Julian Day of the years 0000 to 9999 (1721057.5 to below "
                           "5373484.5); a date is written 2029-04-13");
  return {jd, {}};
}

// "2029-04-13", "2029-04-13T21:46", "2029-04-13T21:46:30" (or a blank for the T).
TextReading<double> read_calendar_moment(std::string_view text) {
  constexpr std::size_t kDateLength = 10;        // 2029-04-13
  constexpr std::size_t kMinuteLength = 16;      // 2029-04-13T21:46
  constexpr std::size_t kSecondLength = 19;      // 2029-04-13T21:46:30
  const int year = digits_at(text, 0, 4);
  const int month = digits_at(text, 5, 2);
  const int day = digits_at(text, 8, 2);
  if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-')
    return not_a_moment(text);
  int hour = 0, minute = 0, second = 0;
  if (text.size() != kDateLength) {
    if (text.size() != kMinuteLength && text.size() != kSecondLength) return not_a_moment(text);
    hour = digits_at(text, 11, 2);
    minute = digits_at(text, 14, 2);
    if ((text[10] != 'T' && text[10] != ' ') || hour < 0 || text[13] != ':' || minute < 0)
      return not_a_moment(text);
    if (text.size() == kSecondLength) {
      second = digits_at(text, 17, 2);
      if (text[16] != ':' || second < 0) return not_a_moment(text);
    }
  }
  const std::string shown = quoted(text);
  if (month < 1 || month > 12)
    return refused<double>(shown + ": there is no month " + two_digits(month) + " (01 to 12)");
  const int last_day = days_in_month(year, month);
  if (day < 1 || day > last_day)
    return refused<double>(shown + ": " + kMonthNames[month - 1] + " " +
                           std::string(text.substr(0, 4)) + " has the days 01 to " +
                           two_digits(last_day));
  if (year == kReformYear && month == kReformMonth && day >= kFirstDroppedDay &&
      day <= kLastDroppedDay)
    return refused<double>(shown +
                           ": 1582-10-05 to 1582-10-14 do not exist (the Julian 1582-10-04 "
                           "is followed by the Gregorian 1582-10-15)");
  if (hour > kLastHour) return refused<double>(shown + ": the hours run from 00 to 23");
  if (minute > kLastMinuteOrSecond) return refused<double>(shown + ": the minutes run from 00 to 59");
  if (second > kLastMinuteOrSecond) return refused<double>(shown + ": the seconds run from 00 to 59");
  const int seconds_of_day = hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
  return {julian_day_of_date(year, month, day) + seconds_of_day / kSecondsPerDay, {}};
}

}  // namespace

TextReading<double> read_moment(std::string_view text) {
  if (text.empty()) return refused<double>(std::string("no moment given; write ") + kForms);
  if (text.size() > 4 && text[4] == '-') return read_calendar_moment(text);
  return read_julian_day(text);
}

}  // namespace zorvant
