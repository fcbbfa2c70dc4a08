#include "kit/export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zorvant::kit {

namespace {
constexpr int kMostVersions = 9999;          // versions tried before giving up
constexpr mode_t kFileMode = 0666;           // read and write for all, less the umask

// The stream's own end of a new file: writes go straight to the descriptor and any failure is
// recorded where the kit can read it after the stream is gone.
struct FileCookie {
  int fd;
  std::shared_ptr<WriteStatus> status;
};

ssize_t write_to_file(void* cookie, const char* data, size_t size) {
  auto* file = static_cast<FileCookie*>(cookie);
  size_t done = 0;
  while (done < size) {
    const ssize_t written = write(file->fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      file->status->failed = true;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

int close_file(void* cookie) {
  auto* file = static_cast<FileCookie*>(cookie);
  const int result = close(file->fd);
  if (result != 0) file->status->failed = true;
  delete file;
  return result;
}

}  // namespace

std::string versioned_name(const std::string& name, int version) {
  if (version == 0) return name;
  const std::string number = "_" + std::to_string(version);
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + number;
  return name.substr(0, dot) + number + name.substr(dot);
}

NewFile create_new_file(const std::string& name) {
  for (int version = 0; version <= kMostVersions; ++version) {
    const std::string candidate = versioned_name(name, version);
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
      auto status = std::make_shared<WriteStatus>();
      auto* cookie = new FileCookie{fd, status};
      std::FILE* file = fopencookie(cookie, "wb", {nullptr, write_to_file, nullptr, close_file});
      if (file == nullptr) {
        delete cookie;
        close(fd);
        unlink(candidate.c_str());
        return {};
      }
      return {file, candidate, status};
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace zorvant::kit
