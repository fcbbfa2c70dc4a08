#pragma once
// What reading one value from a text (an option of the command line) gives: the value, or the one
// line that says why the text was refused, which the caller prints as it stands.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvant {

template <typename T>
struct TextReading {
  std::optional<T> value;  // the value read, when the text was accepted
  std::string refusal;     // when it was not: one line without a newline, e.g. "there is no month 13"

  explicit operator bool() const { return value.has_value(); }
};

template <typename T>
TextReading<T> refused(std::string reason) {
  return TextReading<T>{std::nullopt, std::move(reason)};
}

// text in double quotes for a refusal: control bytes shown as '?', and a text longer than
// kQuotedLength characters cut there and ended with "...", so that the refusal stays one short line.
constexpr std::size_t kQuotedLength = 40;
std::string quoted(std::string_view text);

}  // namespace zorvant
