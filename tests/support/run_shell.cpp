#include "support/run_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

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
  BinaryRun run;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!run.timed_out && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_file(out_name);
  run.err = read_file(err_name);
  return run;
}

}  // namespace zorvant::testing
