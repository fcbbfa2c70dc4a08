#include "common/file_names.h"

#include "common/astelem.h"
#include "common/fixed_width_fields.h"

namespace zorvant {

std::string file_name_field(const std::string& desig, const std::string& suffix) {
  std::string name = fit_to_width(desig, kDesigWidth);
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  return fit_to_width(name + suffix, kFileNameWidth);
}

std::string file_name(const std::string& field) {
  const auto last = field.find_last_not_of(' ');
  return last == std::string::npos ? "" : field.substr(0, last + 1);
}

}  // namespace zorvant
