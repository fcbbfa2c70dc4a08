#include "support/run_shell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zorvant::testing {

BinaryRun run_shell(const std::filesystem::path& folder, const std::string& script,
                    const std::vector<std::string>& changes, std::chrono::seconds time_limit) {
  TempFolder io;
  const std::string out_name = (io / "stdout").string();
  const std::string err_name = (io / "stderr").string();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, so that a time-out ends everything the script started
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& change : changes) {
      const auto equals = change.find('=');
      setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
    }
    execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(child, child);  // as the child does, whichever of the two comes first
  return wait_for_run(child, time_limit, out_name, err_name, true);
}

}  // namespace zorvant::testing
