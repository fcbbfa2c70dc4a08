// libFuzzer target: typed answers and designation fields.
// Whatever the bytes, reading an answer against a catalogue line must not crash, and the packed and
// readable forms of a designation must lead back to each other: a readable form that packs gives a
// field that unpacks to it, and a field that unpacks gives a readable form that packs to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/catalogue_query.h"
#include "catalogue/designation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line is the answer, the rest a catalogue line.
  const std::size_t newline = bytes.find('\n');
  const std::string_view answer = bytes.substr(0, newline);
  const std::string_view line = newline == std::string_view::npos ? "" : bytes.substr(newline + 1);
  zorvant::CatalogueQuery(answer).match(line);

  if (const auto field = zorvant::pack_designation(answer)) {
    if (field->size() != zorvant::kPackedDesignationWidth) std::abort();
    const auto readable = zorvant::unpack_designation(*field);
    if (!readable || zorvant::pack_designation(*readable) != field) std::abort();
  }
  if (answer.size() >= zorvant::kPackedDesignationWidth) {
    const std::string_view field = answer.substr(0, zorvant::kPackedDesignationWidth);
    if (const auto readable = zorvant::unpack_designation(field))
      if (zorvant::pack_designation(*readable) != std::string(field)) std::abort();
  }
  return 0;
}
