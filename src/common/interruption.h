#pragma once
// Ctrl-C, SIGTERM and SIGHUP while work is going on: instead of ending the process at once (and
// losing what the files had not yet been handed), the signal is noted for the work to stop at its
// next whole step.
#include <atomic>

namespace zorvant {

// While one exists, SIGINT, SIGTERM and SIGHUP set stop() to the signal's number; the handlers
// that were there before come back when it goes.
class InterruptionWatch {
 public:
  // What a signal does to a system call that waits: the dialogue's file writes go on undisturbed
  // (restarted); the survey's reading of a pipe or a device is cut short (interrupted), so that it
  // can look at stop().
  enum class Waits { restarted, interrupted };

  explicit InterruptionWatch(Waits waits = Waits::restarted);
  ~InterruptionWatch();
  InterruptionWatch(const InterruptionWatch&) = delete;
  InterruptionWatch& operator=(const InterruptionWatch&) = delete;

  // 0, or the number of the first signal that arrived.
  const std::atomic<int>& stop() const;
};

// The exit status of a program ended by the signal: 128 + its number, as a shell reports it.
int status_after_signal(int signal_number);

// "SIGINT", "SIGTERM", ... for a console line.
const char* signal_name(int signal_number);

}  // namespace zorvant
