#include "common/interruption.h"

#include <signal.h>

#include <array>
#include <cstring>
#include <string>

namespace zorvant {
namespace {

constexpr std::array<int, 3> kWatchedSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalStatusBase = 128;

// Written by the handler, read by the work: a lock-free atomic is safe in a signal handler.
std::atomic<int> g_stop{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kWatchedSignals.size()> g_previous{};

void note_signal(int signal_number) {
  int none = 0;
  g_stop.compare_exchange_strong(none, signal_number);
}

}  // namespace

InterruptionWatch::InterruptionWatch(Waits waits) {
  g_stop = 0;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = waits == Waits::restarted ? SA_RESTART : 0;
  for (std::size_t k = 0; k < kWatchedSignals.size(); ++k)
    sigaction(kWatchedSignals[k], &action, &g_previous[k]);
}

InterruptionWatch::~InterruptionWatch() {
  for (std::size_t k = 0; k < kWatchedSignals.size(); ++k)
    sigaction(kWatchedSignals[k], &g_previous[k], nullptr);
}

const std::atomic<int>& InterruptionWatch::stop() const { return g_stop; }

int status_after_signal(int signal_number) { return kSignalStatusBase + signal_number; }

const char* signal_name(int signal_number) {
  static thread_local std::string name;
  const char* abbreviation = sigabbrev_np(signal_number);
  name = abbreviation != nullptr ? std::string("SIG") + abbreviation
                                 : "SIGNAL " + std::to_string(signal_number);
  return name.c_str();
}

}  // namespace zorvant
