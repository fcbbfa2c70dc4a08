// A display that is up opens its window even while the server resets, as an X server does each time
// its last client leaves: other programs coming and going must not make a window fail to appear.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/screen_window.h"

namespace zorvant {
namespace {

constexpr int kWindowsOpened = 150;
constexpr int kWindowSide = 64;  // pixels

// Another X client that connects and leaves again and again until the test ends.
class ComingAndGoingClient {
 public:
  ComingAndGoingClient() {
    child_ = fork();
    if (child_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test, however it ends
      execl("/bin/sh", "sh", "-c", "while :; do xdpyinfo >/dev/null 2>&1; done", nullptr);
      _exit(127);
    }
  }
  ~ComingAndGoingClient() {
    if (child_ <= 0) return;
    kill(-child_, SIGKILL);
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }

 private:
  pid_t child_ = -1;
};

TEST(DisplayConnection, EveryWindowOpensWhileOtherClientsComeAndGo) {
  const ComingAndGoingClient other;
  int refused = 0;
  for (int k = 0; k < kWindowsOpened; ++k) {
    kit::ScreenWindow window;
    if (!window.open(kWindowSide, kWindowSide, "ZORVANT2 test").empty()) ++refused;
    window.close();
  }
  EXPECT_EQ(refused, 0) << "of " << kWindowsOpened << " windows";
}

}  // namespace
}  // namespace zorvant
