#pragma once
// A text file the program writes during a run, which says on the console, once, when it cannot be
// written: the trajectory file and the close-approach file.
#include <cstdio>
#include <string>

namespace zorvant {

// Writes the console line: failure text, the file name in quotes, the system's reason.
void report_file_failure(const std::string& failure, const std::string& name, int error);

class OutputTextFile {
 public:
  // what: the file's description in console messages ("TRAJECTORY FILE").
  explicit OutputTextFile(std::string what) : what_(std::move(what)) {}
  ~OutputTextFile();
  OutputTextFile(const OutputTextFile&) = delete;
  OutputTextFile& operator=(const OutputTextFile&) = delete;

  // Opens name with the fopen mode ("w" or "a"), writes first_text and makes sure it reached the file.
  // On failure writes " CANNOT <verb> THE <what> "name": reason" and returns false.
  bool open(const std::string& name, const char* mode, const std::string& first_text,
            const char* verb);
  bool is_open() const { return file_ != nullptr; }
  // Appends text; the first failing write is reported on the console, later ones are not.
  void put(const std::string& text);
  // Closes the file, reporting a failure of the last writes if none has been reported yet.
  void close();

 private:
  void check_write();
  std::string what_;
  std::FILE* file_ = nullptr;
  std::string name_;
  bool failure_reported_ = false;
};

}  // namespace zorvant
