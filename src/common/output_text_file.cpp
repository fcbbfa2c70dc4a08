#include "common/output_text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/console_output.h"

namespace zorvant {
namespace {
constexpr mode_t kNewFileMode = 0666;  // read and write for all, less the umask
constexpr const char* kLinkReason = "Is a symbolic link";
constexpr const char* kNotRegularReason = "Not a regular file";

// Why an existing file could not be opened: a link that O_NOFOLLOW refused is called so (the
// system's own word for it speaks of loops), a FIFO without a reader is not a regular file when
// only a regular file is taken.
std::string open_failure_reason(const std::string& name, int error, OutputTextFile::Accept accept) {
  struct stat status {};
  if (error == ELOOP && lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    return kLinkReason;
  if (error == ENXIO && accept == OutputTextFile::Accept::regular_only) return kNotRegularReason;
  return error ? std::strerror(error) : "unknown error";
}
}  // namespace

void report_file_failure(const std::string& failure, const std::string& name,
                         const std::string& reason) {
  say(failure + " \"" + name + "\": " + reason);
}

void report_file_failure(const std::string& failure, const std::string& name, int error) {
  report_file_failure(failure, name, error ? std::strerror(error) : "unknown error");
}

OutputTextFile::~OutputTextFile() {
  close();
  release();
}

OutputTextFile::Claim OutputTextFile::claim(const std::string& name, Start start, const char* verb,
                                             Accept accept) {
  close();
  release();
  name_ = name;
  verb_ = verb;
  start_ = start;
  failure_reported_ = false;
  // A link is never followed, and opening never waits (for the reader of a FIFO, say).
  const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                    (start == Start::append ? O_APPEND : 0);
  errno = 0;
  int fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, kNewFileMode);
  created_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(name.c_str(), flags);
  if (fd < 0) {
    const int error = errno;
    report_file_failure("CANNOT " + verb_ + " THE " + what_, name,
                        open_failure_reason(name, error, accept));
    return Claim::failed;
  }
  // A file the claim cannot take is given up as it was found (removed again if the claim made it).
  const auto refuse = [&](const std::string& reason) {
    fd_ = fd;
    release();
    report_file_failure("CANNOT " + verb_ + " THE " + what_, name, reason);
    return Claim::failed;
  };
  struct stat status {};
  if (fstat(fd, &status) != 0) return refuse(std::strerror(errno));
  if (accept == Accept::regular_only && !S_ISREG(status.st_mode)) return refuse(kNotRegularReason);
  // Writes wait as ever for a device that is slow to take them.
  const int status_flags = fcntl(fd, F_GETFL);
  if (status_flags == -1 || fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) == -1)
    return refuse(std::strerror(errno));
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      say("THE " + what_ + " \"" + name + "\" IS IN USE BY ANOTHER RUN");
      return Claim::in_use;
    }
    report_file_failure("CANNOT " + verb_ + " THE " + what_, name, error);
    return Claim::failed;
  }
  fd_ = fd;
  return Claim::claimed;
}

void OutputTextFile::release() {
  if (fd_ < 0 || begun_) return;
  if (created_) unlink(name_.c_str());
  ::close(fd_);
  fd_ = -1;
}

bool OutputTextFile::begin(const std::string& first_text) {
  if (fd_ < 0 || begun_) return false;
  struct stat before {};
  errno = 0;
  // Only a regular file can be emptied; a device (/dev/null, say) is written as it is.
  const bool known = fstat(fd_, &before) == 0;
  const bool emptied =
      start_ == Start::append || !S_ISREG(before.st_mode) || ftruncate(fd_, 0) == 0;
  if (!known || !emptied || (start_ == Start::empty_it && fstat(fd_, &before) != 0)) {
    report_file_failure("CANNOT " + verb_ + " THE " + what_, name_, errno);
    release();
    return false;
  }
  begun_ = true;
  whole_ = before.st_size;
  start_size_ = before.st_size;
  buffer_.reserve(kBufferBytes + first_text.size());
  buffer_ = first_text;
  if (!drain("CANNOT " + verb_ + " THE " + what_)) {
    // Nothing of the first text stays behind: the file is as the claim found it.
    if (ftruncate(fd_, before.st_size) != 0) {
      // The file keeps a fragment; the failure is already reported.
    }
    begun_ = false;
    release();
    return false;
  }
  return true;
}

void OutputTextFile::withdraw() {
  if (!begun_) return;
  if (ftruncate(fd_, start_size_) != 0) {
    // The first text stays; the failure that makes the run give up is already reported.
  }
  begun_ = false;
  buffer_.clear();
  release();
}

bool OutputTextFile::open(const std::string& name, Start start, const std::string& first_text,
                          const char* verb) {
  return claim(name, start, verb) == Claim::claimed && begin(first_text);
}

void OutputTextFile::put(const std::string& text) {
  if (!begun_ || failure_reported_) return;
  buffer_ += text;
  if (buffer_.size() >= kBufferBytes) drain(write_failure());
}

void OutputTextFile::flush() {
  if (begun_ && !failure_reported_) drain(write_failure());
}

bool OutputTextFile::drain(const std::string& failure) {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A part of the buffer may have reached the file: keep its whole lines only.
      const std::size_t last_newline = done > 0 ? buffer_.rfind('\n', done - 1) : std::string::npos;
      whole_ += last_newline == std::string::npos ? 0 : static_cast<long long>(last_newline + 1);
      fail(written < 0 ? errno : ENOSPC, failure);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  whole_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
  return true;
}

void OutputTextFile::fail(int error, const std::string& failure) {
  buffer_.clear();
  if (failure_reported_) return;
  failure_reported_ = true;
  report_file_failure(failure, name_, error);
  if (ftruncate(fd_, whole_) != 0) {
    // The file keeps the fragment; the failure is already reported.
  }
}

void OutputTextFile::close() {
  if (!begun_) return;
  if (!failure_reported_) drain(write_failure());
  errno = 0;
  if (::close(fd_) != 0 && !failure_reported_) {
    failure_reported_ = true;
    report_file_failure(write_failure(), name_, errno);
  }
  fd_ = -1;
  begun_ = false;
  buffer_.clear();
  buffer_.shrink_to_fit();
}

}  // namespace zorvant
