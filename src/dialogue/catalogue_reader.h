#pragma once
// Reading a catalogue file line by line in large blocks: the dialogue's search and the catalogue
// survey both read whole catalogues (the full MPCORB.DAT is 300 MB) this way.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "dialogue/catalogue.h"

namespace zorvant {

constexpr std::size_t kBlockBytes = 4 << 20;  // bytes read from the file at a time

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
