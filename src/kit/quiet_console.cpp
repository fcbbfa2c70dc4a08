#include "kit/quiet_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace zorvant::kit {

void QuietConsole::begin() {
  if (active()) return;
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return;
  saved_out_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  saved_err_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  dup2(sink, STDOUT_FILENO);
  dup2(sink, STDERR_FILENO);
  close(sink);
}

void QuietConsole::end() {
  if (!active()) return;
  std::fflush(nullptr);
  dup2(saved_out_, STDOUT_FILENO);
  dup2(saved_err_, STDERR_FILENO);
  close(saved_out_);
  close(saved_err_);
  saved_out_ = saved_err_ = -1;
}

}  // namespace zorvant::kit
