#include "support/background_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace zorvant::testing {

BackgroundRun::BackgroundRun(const std::filesystem::path& folder, const std::string& input,
                             bool with_display) {
  write_file(io_ / "stdin", input);
  const std::string in_name = (io_ / "stdin").string(), out_name = (io_ / "stdout").string(),
                    err_name = (io_ / "stderr").string();
  const char* display = with_display ? std::getenv("DISPLAY") : nullptr;
  child_ = start_zorvant2(folder, in_name, out_name, err_name, display != nullptr ? display : "");
}

bool BackgroundRun::send(int signal_number) { return !ended() && kill(child_, signal_number) == 0; }

bool BackgroundRun::ended() {
  if (child_ <= 0) return true;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return false;
  child_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

BackgroundRun::~BackgroundRun() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
}

std::string BackgroundRun::out() const { return read_file(io_ / "stdout"); }
std::string BackgroundRun::err() const { return read_file(io_ / "stderr"); }

int BackgroundRun::wait(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (child_ <= 0) return status_;
  while (child_ > 0) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      child_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
      child_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

}  // namespace zorvant::testing
