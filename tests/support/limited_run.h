#pragma once
// Drives the real zorvant2 binary under resource limits (a file-size or an address-space limit) and
// watches a started one until it can be interrupted: for the tests of what a run does when the
// system refuses it something, or when it is stopped.
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zorvant::testing {

// A sanitizer's allocator reserves address space and keeps freed memory: limits and peaks of memory
// mean nothing under it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

struct LimitedRun {
  std::string out;              // standard output
  std::string err;              // standard error (empty when it was thrown away)
  int exit_status = -1;         // exit status, or -1 when it did not exit normally
  int signal = 0;               // the signal that ended it, 0 when it exited
  long peak_kilobytes = 0;      // its largest resident set, KiB
  bool timed_out = false;       // killed after the time limit
};

// Runs zorvant2 in folder with the arguments, nothing on standard input and the limits set; its
// standard error is kept unless keep_err is false.
LimitedRun run_limited(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                       const std::vector<ResourceLimit>& limits, bool keep_err = true,
                       std::chrono::seconds time_limit = std::chrono::seconds(300));

// Waits until process pid has its own handler for signal_number (so that the signal is noted, not
// fatal); false when the process ended or the time limit passed first.
bool wait_until_catching(int pid, int signal_number, std::chrono::seconds time_limit);

// Waits for process pid to end; its wait status, or nullopt (the process killed) after the time limit.
std::optional<int> wait_for_end(int pid, std::chrono::seconds time_limit);

}  // namespace zorvant::testing
