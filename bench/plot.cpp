// Benchmark of the orbit plot on the screen: the static plot of 25,001 points, and the animation of
// 201, 2,001 and 25,001 points (paced at one picture per display refresh, at most about 20 s), with
// the peak memory of each drawing. Needs an X display; run it as
//   scripts/with-xvfb build/bench_plot
// Each drawing runs in a child process; this process waits until the window asks for the right
// click, notes the time, and clicks.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "plotting/plots.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr auto kLongestDrawing = std::chrono::minutes(10);
constexpr int kKilobytesPerMegabyte = 1024;

// A horseshoe-like path: a slow drift along the Earth's orbit with a yearly loop (units of the frame).
zorvant::PlotData horseshoe(int points) {
  zorvant::PlotData plot;
  for (int i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) / (points - 1);
    const double drift = 2.8 * std::sin(3.14159265358979 * t) + 0.2;
    const double loop = 6.28318530717959 * 1000.0 * t;
    const double radius = 1.0 + 0.02 * std::sin(loop);
    plot.x.push_back(static_cast<float>(-1.0 + radius * std::cos(drift) + 0.01 * std::cos(loop)));
    plot.y.push_back(static_cast<float>(radius * std::sin(drift)));
    plot.z.push_back(0.0f);
  }
  plot.npts = points;
  float extent = 0.0f;
  for (int i = 0; i < points; ++i) extent = std::max({extent, std::fabs(plot.x[i] + 1.0f), std::fabs(plot.y[i])});
  plot.xymax = extent;
  return plot;
}

bool waiting_window_shown() {
  return std::system("xdotool search --onlyvisible --name 'click the right mouse button' >/dev/null 2>&1") == 0;
}

struct Figures {
  double seconds = -1.0;
  double peak_megabytes = -1.0;
};

Figures measure(int points, char animation_answer) {
  const zorvant::PlotData plot = horseshoe(points);
  const zorvant::PlotWindow window = zorvant::plotlim(plot.xymax);
  const std::string name = "BENCHMARK PATH              ";
  const auto start = Clock::now();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    zorvant::orbplot(plot, window, name, animation_answer);
    _exit(0);
  }
  Figures figures;
  while (Clock::now() - start < kLongestDrawing) {
    if (waiting_window_shown()) {
      figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      std::system("xdotool search --onlyvisible --name 'click the right mouse button' "
                  "mousemove --window %1 400 300 click 3 >/dev/null 2>&1");
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (figures.seconds < 0) kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  figures.peak_megabytes = static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
  return figures;
}

}  // namespace

int main() {
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "bench_plot needs an X display: scripts/with-xvfb build/bench_plot\n");
    return 1;
  }
  struct Case {
    const char* what;
    int points;
    char answer;
  };
  const Case cases[] = {{"static plot", 25001, 'N'},
                        {"animation", 201, 'Y'},
                        {"animation", 2001, 'Y'},
                        {"animation", 25001, 'Y'}};
  for (const Case& c : cases) {
    const Figures figures = measure(c.points, c.answer);
    std::printf("%-12s %6d points: %7.2f s until the window waits, peak memory %6.1f MB\n", c.what,
                c.points, figures.seconds, figures.peak_megabytes);
  }
  return 0;
}
