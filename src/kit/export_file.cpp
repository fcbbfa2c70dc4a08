#include "kit/export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zorvant::kit {

namespace {
constexpr int kMostVersions = 9999;          // versions tried before giving up
constexpr mode_t kFileMode = 0666;           // read and write for all, less the umask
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
      std::FILE* file = fdopen(fd, "wb");
      if (file == nullptr) {
        close(fd);
        unlink(candidate.c_str());
        return {};
      }
      return {file, candidate};
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace zorvant::kit
