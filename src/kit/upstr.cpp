#include "kit/upstr.h"

namespace zorvant {

void upstr(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace zorvant
