#pragma once
// A text file the program writes during a run, which says on the console, once, when it cannot be
// written: the trajectory file and the close-approach file.
#include <array>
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
  // Appends text made of whole lines. The first failing write is reported on the console; the file
  // is then cut back to its last whole line and nothing more is written to it, so that it never
  // ends in a fragment of a record.
  void put(const std::string& text);
  // Closes the file, reporting a failure of the last writes if none has been reported yet.
  void close();

 private:
  void check_write();
  void cut_to_last_whole_line();

  // Offsets (bytes) at which recent puts ended: enough of them to cover what the stream may still
  // hold unwritten in its buffer when a write fails.
  static constexpr std::size_t kRecentLineEnds = 512;
  std::array<long, kRecentLineEnds> line_ends_{};
  std::size_t puts_ = 0;
  long written_ = 0;  // bytes handed to the stream so far

  std::string what_;
  std::FILE* file_ = nullptr;
  std::string name_;
  bool failure_reported_ = false;
};

}  // namespace zorvant
