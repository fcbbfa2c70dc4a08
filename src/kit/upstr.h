#pragma once
// The plotting kit's upper-casing of a text.
#include <string>

namespace zorvant {

// Turns the letters a to z into A to Z in place; every other character stays as it is.
void upstr(std::string& text);

}  // namespace zorvant
