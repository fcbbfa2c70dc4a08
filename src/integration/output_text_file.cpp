#include "integration/output_text_file.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dialogue/console_output.h"

namespace zorvant {

void report_file_failure(const std::string& failure, const std::string& name, int error) {
  say(failure + " \"" + name + "\": " + (error ? std::strerror(error) : "unknown error"));
}

OutputTextFile::~OutputTextFile() { close(); }

bool OutputTextFile::open(const std::string& name, const char* mode, const std::string& first_text,
                          const char* verb) {
  close();
  name_ = name;
  failure_reported_ = false;
  puts_ = 0;
  const std::string failure = std::string("CANNOT ") + verb + " THE " + what_;
  errno = 0;
  file_ = std::fopen(name.c_str(), mode);
  if (!file_) {
    report_file_failure(failure, name, errno);
    return false;
  }
  struct stat before {};
  fstat(fileno(file_), &before);
  if (std::fputs(first_text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    report_file_failure(failure, name, errno);
    // Nothing of the first text stays behind, in an appended file or a new one.
    __fpurge(file_);
    if (ftruncate(fileno(file_), before.st_size) != 0) {
      // The file keeps the fragment; the failure is already reported.
    }
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  written_ = std::ftell(file_);
  line_ends_[puts_++ % kRecentLineEnds] = written_;
  return true;
}

void OutputTextFile::put(const std::string& text) {
  if (!file_ || failure_reported_) return;
  std::fputs(text.c_str(), file_);
  written_ += static_cast<long>(text.size());
  line_ends_[puts_++ % kRecentLineEnds] = written_;
  check_write();
}

void OutputTextFile::check_write() {
  if (failure_reported_ || !std::ferror(file_)) return;
  failure_reported_ = true;
  report_file_failure("CANNOT WRITE THE " + what_, name_, errno);
  cut_to_last_whole_line();
}

void OutputTextFile::cut_to_last_whole_line() {
  // What reached the disk ends somewhere inside the stream's last buffer: keep the longest run of
  // whole lines it holds. Appended files keep everything that stood before this opening.
  // What the stream still holds would land after the cut, leaving a hole: drop it.
  __fpurge(file_);
  struct stat status {};
  if (fstat(fileno(file_), &status) != 0) return;
  const std::size_t known = std::min(puts_, kRecentLineEnds);
  long keep = -1;
  for (std::size_t k = 0; k < known; ++k) {
    const long end = line_ends_[(puts_ - 1 - k) % kRecentLineEnds];
    if (end <= status.st_size) {
      keep = end;
      break;
    }
  }
  if (keep >= 0 && keep < status.st_size && ftruncate(fileno(file_), keep) == 0)
    lseek(fileno(file_), keep, SEEK_SET);
}

void OutputTextFile::close() {
  if (!file_) return;
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  check_write();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if ((!flushed || !closed) && !failure_reported_) {
    failure_reported_ = true;
    report_file_failure("CANNOT WRITE THE " + what_, name_, errno);
  }
}

}  // namespace zorvant
