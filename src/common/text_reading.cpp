#include "common/text_reading.h"

#include "common/console_output.h"

namespace zorvant {

std::string quoted(std::string_view text) {
  if (text.size() <= kQuotedLength) return "\"" + without_control_bytes(text) + "\"";
  return "\"" + without_control_bytes(text.substr(0, kQuotedLength)) + "...\"";
}

}  // namespace zorvant
