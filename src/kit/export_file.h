#pragma once
// Plot files never overwrite: a file goes to its name, or, when that exists, to the name with a
// version number put before the extension ("K02A29A.bmp", then "K02A29A_1.bmp", "K02A29A_2.bmp", ...).
#include <cstdio>
#include <memory>
#include <string>

namespace zorvant::kit {

// The name with version number version (0 is the name itself): "00433  .bmp", 1 -> "00433  _1.bmp".
// The extension is what follows the last dot; a name without one gets the number at its end.
std::string versioned_name(const std::string& name, int version);

// Whether every write to a new file, and its closing, reached the file system. The stream may be
// closed by a library that never reports a failure; this record still tells.
struct WriteStatus {
  bool failed = false;
};

struct NewFile {
  std::FILE* file = nullptr;  // open for binary writing, or null when no name could be created
  std::string name;           // the name actually created
  std::shared_ptr<const WriteStatus> status;  // filled in as the stream writes and closes
};

// Creates the first free name of the sequence above (atomically, never touching an existing file).
NewFile create_new_file(const std::string& name);

}  // namespace zorvant::kit
