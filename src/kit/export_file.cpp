#include "kit/export_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace zorvant::kit {

namespace {
constexpr int kMostVersions = 9999;          // versions tried before giving up
constexpr mode_t kFileMode = 0666;           // read and write for all, less the umask
constexpr int kDraftNamesTried = 100;        // random draft names tried before giving up
constexpr const char* kDraftEnd = ".part";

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

std::string first_free_name(const std::string& name) {
  for (int version = 0; version <= kMostVersions; ++version) {
    const std::string candidate = versioned_name(name, version);
    struct stat about {};
    if (lstat(candidate.c_str(), &about) != 0 && errno == ENOENT) return candidate;
  }
  return "";
}

NewFile create_draft(const std::string& name) {
  if (first_free_name(name).empty()) {
    errno = EEXIST;
    return {};
  }
  // ".<name>.<random>.part" in the folder of the name: hidden, and never a name of the sequence.
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  for (int attempt = 0; attempt < kDraftNamesTried; ++attempt) {
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return {};
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random));
    const std::string draft = folder + "." + base + "." + tag + kDraftEnd;
    const int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    auto status = std::make_shared<WriteStatus>();
    auto* cookie = new FileCookie{fd, status};
    std::FILE* file = fopencookie(cookie, "wb", {nullptr, write_to_file, nullptr, close_file});
    if (file == nullptr) {
      delete cookie;
      close(fd);
      unlink(draft.c_str());
      return {};
    }
    return {file, draft, status};
  }
  return {};
}

std::string publish_draft(const std::string& draft, const std::string& name) {
  for (int version = 0; version <= kMostVersions; ++version) {
    const std::string candidate = versioned_name(name, version);
    if (link(draft.c_str(), candidate.c_str()) == 0) {
      unlink(draft.c_str());
      return candidate;
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP) return "";
    // No hard links on this file system: a rename that fails where the name is taken.
    if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
      return candidate;
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

}  // namespace zorvant::kit
