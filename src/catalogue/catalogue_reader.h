#pragma once
// Reading a catalogue file line by line in large blocks: the dialogue's search and the catalogue
// survey both read whole catalogues (the full MPCORB.DAT is 300 MB) this way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

namespace zorvant {

constexpr std::size_t kBlockBytes = 4 << 20;  // bytes read from the file at a time

// A reader's error() for a file that is not a regular file, where only a regular one is read.
constexpr int kNotRegularFile = -1;
// Asks a BlockReader for a regular file only: the dialogue searches its catalogue afresh for every
// answer, which a FIFO or a device such as /dev/zero cannot give.
struct RegularFileOnly {};

// The reason of a reader's error as the console says it: the system's, or "Not a regular file".
inline const char* reading_failure_reason(int error) {
  return error == kNotRegularFile ? "Not a regular file" : std::strerror(error);
}

// A catalogue file read in large blocks. Opening it reads its first block, so that a file that
// opens but cannot be read (a folder opens on Linux) shows at once.
class BlockReader {
 public:
  explicit BlockReader(const std::string& file_name)
      : file_(std::fopen(file_name.c_str(), "rb"), close_file) {
    if (!file_) {
      error_ = errno;
      return;
    }
    block_.reset(new char[kBlockBytes]);  // left as it is: every byte used is read into it first
    next_block();
  }
  // The same for a regular file only: anything else is not read (error() is kNotRegularFile), and
  // opening never waits (for the writer of a FIFO, say).
  BlockReader(const std::string& file_name, RegularFileOnly) : file_(nullptr, close_file) {
    const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    struct stat status {};
    int flags = 0;
    if (fstat(fd, &status) != 0) error_ = errno;
    else if (S_ISDIR(status.st_mode)) error_ = EISDIR;  // said as a folder is said everywhere
    else if (!S_ISREG(status.st_mode)) error_ = kNotRegularFile;
    else if ((flags = fcntl(fd, F_GETFL)) == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
      error_ = errno;
    else if (file_.reset(fdopen(fd, "rb")); !file_) error_ = errno;
    if (!file_) {
      ::close(fd);
      return;
    }
    block_.reset(new char[kBlockBytes]);
    next_block();
  }
  int error() const { return error_; }  // 0, or the errno value of the failure so far

  // Hands every line, cut to its first kRecordWidth columns and without a line-ending carriage
  // return, to on_line(line, line_number). Returns error() at the end.
  template <class OnLine>
  int for_each_line(OnLine on_line);

 private:
  static void close_file(std::FILE* file) { std::fclose(file); }
  void next_block() {
    errno = 0;
    got_ = std::fread(block_.get(), 1, kBlockBytes, file_.get());
    if (got_ == 0 && std::ferror(file_.get())) error_ = errno ? errno : EIO;
  }

  std::unique_ptr<std::FILE, void (*)(std::FILE*)> file_;
  std::unique_ptr<char[]> block_;
  std::size_t got_ = 0;  // bytes in block_
  int error_ = 0;
};

template <class OnLine>
inline int BlockReader::for_each_line(OnLine on_line) {
  std::string carried;  // the first columns of a line that began in an earlier block
  bool carrying = false;
  long long line_number = 0;
  // A carried line keeps one column more than is read, so that its carriage return can be seen.
  auto finish_carried = [&] {
    if (carried.size() <= kRecordWidth + 1 && !carried.empty() && carried.back() == '\r')
      carried.pop_back();
    if (carried.size() > kRecordWidth) carried.resize(kRecordWidth);
    on_line(std::string_view(carried), ++line_number);
    carried.clear();
    carrying = false;
  };
  for (; error_ == 0 && got_ > 0; next_block()) {
    const char* at = block_.get();
    const char* const end = at + got_;
    while (at < end) {
      const char* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
      const char* stop = newline ? newline : end;
      if (carrying || !newline) {
        const std::size_t room = carried.size() < kRecordWidth + 1 ? kRecordWidth + 1 - carried.size() : 0;
        carried.append(at, std::min<std::size_t>(room, stop - at));
        carrying = true;
        if (!newline) break;
        finish_carried();
      } else {
        std::size_t length = stop - at;
        if (length > 0 && at[length - 1] == '\r') --length;
        on_line(std::string_view(at, std::min(length, kRecordWidth)), ++line_number);
      }
      at = newline + 1;
    }
  }
  if (carrying && error_ == 0) finish_carried();  // a last line without its newline
  return error_;
}

}  // namespace zorvant
