// libFuzzer target: answer lines in, the free-form number or the quoted or bare name out.
// The readers must not crash, a number they accept is finite, a name has its width, and the
// prompting loops end when the input ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue/console_input.h"
#include "common/console_output.h"

namespace {

constexpr std::size_t kNameWidth = 28;

// Runs one prompting reader over the whole input until the input ends.
template <typename Reader>
void read_until_end(const std::string& input, Reader reader) {
  std::istringstream in(input);
  zorvant::set_console_in(&in);
  try {
    for (;;) reader();
  } catch (const zorvant::ConsoleInputEnded&) {
  }
  zorvant::set_console_in(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string_view first_line = std::string_view(input).substr(0, input.find('\n'));

  const auto parsed = zorvant::parse_free_number(first_line);
  if (parsed.kind == zorvant::NumberAnswer::number && !std::isfinite(parsed.value)) std::abort();
  (void)zorvant::parse_free_name(first_line);

  std::ostringstream console;
  zorvant::set_console_out(&console);
  read_until_end(input, [] {
    const double value = zorvant::ask_number([] { zorvant::say("a?"); });
    if (!std::isfinite(value)) std::abort();
  });
  read_until_end(input, [] {
    const double value = zorvant::ask_whole_number([] { zorvant::say("CHOOSE AN OPTION"); });
    if (value != std::floor(value)) std::abort();
  });
  read_until_end(input, [] {
    if (zorvant::read_name(kNameWidth).size() != kNameWidth) std::abort();
  });
  zorvant::set_console_out(nullptr);
  return 0;
}
