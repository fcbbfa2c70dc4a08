#pragma once
// The real zorvant2 binary running in the background while a test plays the user at its window:
// answers on standard input from the start, output collected in a file, every wait bounded.
#include <chrono>
#include <filesystem>
#include <string>

#include <sys/types.h>

#include "support/run_binary.h"

namespace zorvant::testing {

class BackgroundRun {
 public:
  // Starts zorvant2 in folder with input as its whole standard input and DISPLAY as the test's
  // (or none, when with_display is false).
  BackgroundRun(const std::filesystem::path& folder, const std::string& input,
                bool with_display = true);
  ~BackgroundRun();  // kills the program if it still runs
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  std::string out() const;  // what it has written to standard output so far
  std::string err() const;
  // Waits for the program to end; its exit status, or -1 when it had to be killed or ended by a
  // signal.
  int wait(std::chrono::seconds timeout = std::chrono::seconds(60));
  // Sends the signal to the program; false when it has already ended.
  bool send(int signal_number);
  // Whether the program has ended (it is then waited for).
  bool ended();

 private:
  TempFolder io_;
  pid_t child_ = -1;
  int status_ = -1;  // exit status once it has ended and was waited for by ended()
};

}  // namespace zorvant::testing
