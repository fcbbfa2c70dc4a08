#pragma once
// Names of the files a run writes, built from the whole 7-character designation field.
#include <string>

namespace zorvant {

// The 50-character blank-padded name field: the designation field, trailing blanks included, then
// suffix (".xyz", ".clo", ...). A slash or NUL in the designation (a hand-typed name may hold one)
// becomes an underscore, so that every file stays in the current folder.
std::string file_name_field(const std::string& desig, const std::string& suffix);

// The file name a field holds: the field without its trailing blanks (inner blanks stay).
std::string file_name(const std::string& field);

}  // namespace zorvant
