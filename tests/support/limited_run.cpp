#include "support/limited_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {
constexpr auto kWatchInterval = std::chrono::milliseconds(5);
}  // namespace

LimitedRun run_limited(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                       const std::vector<ResourceLimit>& limits, bool keep_err,
                       std::chrono::seconds time_limit) {
  TempFolder io;
  const std::string out_name = (io / "stdout").string();
  const std::string err_name = keep_err ? (io / "stderr").string() : "/dev/null";
  const pid_t child = start_zorvant2(folder, "/dev/null", out_name, err_name, "", {}, arguments,
                                     limits);
  LimitedRun run;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, WNOHANG, &usage) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(kWatchInterval);
  }
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.peak_kilobytes = usage.ru_maxrss;
  run.out = read_file(out_name);
  if (keep_err) run.err = read_file(err_name);
  return run;
}

bool wait_until_catching(int pid, int signal_number, std::chrono::seconds time_limit) {
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  const unsigned long long bit = 1ull << (signal_number - 1);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool alive = false;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0) alive = line.find("zombie") == std::string::npos;
      if (line.rfind("SigCgt:", 0) == 0 && alive) {
        unsigned long long caught = 0;
        std::istringstream(line.substr(7)) >> std::hex >> caught;
        if (caught & bit) return true;
      }
    }
    if (!alive) return false;
    std::this_thread::sleep_for(kWatchInterval);
  }
  return false;
}

std::optional<int> wait_for_end(int pid, std::chrono::seconds time_limit) {
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(kWatchInterval);
  }
  return status;
}

}  // namespace zorvant::testing
