// ZORVANT2: the path of a near-Earth asteroid over up to a thousand years, seen from the Earth.
#include <csignal>

#include "command_line.h"

int main(int argc, char** argv) {
  // A console on a pipe that closes makes writes fail (and the program end after closing its
  // files) instead of killing the process in the middle of a record.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) makes a write fail with EFBIG, handled as any failed write,
  // instead of killing the process in the middle of a record.
  std::signal(SIGXFSZ, SIG_IGN);
  return zorvant::run_command_line(argc, argv);
}
