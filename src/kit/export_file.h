#pragma once
// Plot files never overwrite, and never show half-written: a plot is written into a draft, a hidden
// file of its own in the folder of its name, and the draft, once whole, takes the first free name of
// the sequence "K02A29A.bmp", "K02A29A_1.bmp", "K02A29A_2.bmp", ... (a version number put before
// the extension). A file of one of these names, whenever it appeared, stays as it is.
#include <cstdio>
#include <memory>
#include <string>

namespace zorvant::kit {

// The name with version number version (0 is the name itself): "00433  .bmp", 1 -> "00433  _1.bmp".
// The extension is what follows the last dot; a name without one gets the number at its end.
std::string versioned_name(const std::string& name, int version);

// The first name of name's sequence that no file (nor link) has now; "" when every one is taken.
std::string first_free_name(const std::string& name);

// Whether every write to a new file, and its closing, reached the file system. The stream may be
// closed by a library that never reports a failure; this record still tells.
struct WriteStatus {
  bool failed = false;
};

struct NewFile {
  std::FILE* file = nullptr;  // open for binary writing, or null when no draft could be created
  std::string draft;          // the draft's path
  std::shared_ptr<const WriteStatus> status;  // filled in as the stream writes and closes
};

// Creates an empty draft for a file of name's sequence (none is created when every name of it is
// taken already).
NewFile create_draft(const std::string& name);

// Gives the whole, closed draft the first free name of name's sequence and removes the draft's own
// name. A name is taken by a hard link, which fails rather than replace a file that is there (or by
// a rename that never replaces, where the file system has no hard links). Returns the name given,
// or "" with errno set when none could be (EEXIST: every name is taken); the draft then stays.
std::string publish_draft(const std::string& draft, const std::string& name);

}  // namespace zorvant::kit
