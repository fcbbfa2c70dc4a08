#include "integration/output_text_file.h"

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
  const std::string failure = std::string("CANNOT ") + verb + " THE " + what_;
  errno = 0;
  file_ = std::fopen(name.c_str(), mode);
  if (!file_) {
    report_file_failure(failure, name, errno);
    return false;
  }
  if (std::fputs(first_text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    report_file_failure(failure, name, errno);
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void OutputTextFile::put(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  check_write();
}

void OutputTextFile::check_write() {
  if (failure_reported_ || !std::ferror(file_)) return;
  failure_reported_ = true;
  report_file_failure("CANNOT WRITE THE " + what_, name_, errno);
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
