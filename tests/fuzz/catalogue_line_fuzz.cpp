// libFuzzer target: one catalogue line in, the parsed record or the refusal out.
// Whatever the bytes, the reader must not crash, and a record it accepts has fields of their fixed
// widths and numbers that the console can echo.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "catalogue/catalogue.h"
#include "common/console_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto record = zorvant::parse_catalogue_line(line);
  if (!record) return 0;
  if (record->desig.size() != 7 || record->astname.size() != 28) std::abort();
  std::ostringstream console;
  zorvant::set_console_out(&console);
  zorvant::echo_record(*record);
  zorvant::set_console_out(nullptr);
  return 0;
}
