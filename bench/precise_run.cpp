// Wall time of precise runs of 99942 Apophis (from the bundled sample catalogue), 100 and 999
// years forwards and backwards with an output step of 0.04 years written to a trajectory file,
// the table of the ephemeris built for each run's span and counted in. The fastest of a few. Then
// each run once more with a table built for a wider span, as a survey builds one for all its runs:
// the table gives the same bodies at every moment it shares, so the run takes the same steps and
// logs the same approaches.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "common/console_output.h"
#include "catalogue/catalogue.h"
#include "output/trajectory_file.h"
#include "integration/precise_run.h"

namespace {

using namespace zorvant;

constexpr double kOutputStep = 0.04;  // years
constexpr int kRepeats = 3;           // runs per span; the fastest counts
constexpr double kWiderDays = 3652.5;  // the wider table's extra span at each end, days

struct Approaches : ApproachSink {
  int logged = 0;
  void approach(const Approach& found) override { logged += found.within_logging_radius ? 1 : 0; }
};

struct Figures {
  double table_seconds = 1e300;  // building the table, s
  double total_seconds = 1e300;  // the table and the run, s
  long long steps = 0;
  int logged = 0;
};

Figures measure(const Astelem& asteroid, double span, const std::string& file_name,
                double widen_days = 0.0, int repeats = kRepeats) {
  Figures best;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    RunRequest request;
    request.asteroid = asteroid;
    request.span_years = span;
    request.grid = time_grid(span, kOutputStep);
    const auto start = std::chrono::steady_clock::now();
    const JulianDaySpan jd = precise_run_span(request);
    std::string problem;
    const auto table = ephemeris::SolarSystemTable::build(jd.first_jd - widen_days,
                                                          jd.last_jd + widen_days, &problem);
    if (!table) {
      std::printf("no table: %s\n", problem.c_str());
      return best;
    }
    const auto built = std::chrono::steady_clock::now();
    TrajectoryFile trajectory;
    if (!trajectory.create(file_name)) return best;
    Approaches approaches;
    RunOutputs outputs;
    outputs.trajectory = &trajectory;
    outputs.approaches = &approaches;
    const RunResult result = integrate_precise_run(request, outputs, *table);
    trajectory.close();
    const auto end = std::chrono::steady_clock::now();
    const double total = std::chrono::duration<double>(end - start).count();
    if (total < best.total_seconds) {
      best.total_seconds = total;
      best.table_seconds = std::chrono::duration<double>(built - start).count();
      best.steps = result.steps;
      best.logged = approaches.logged;
    }
  }
  return best;
}

}  // namespace

int main() {
  const auto found = catalogue_asteroid(ZORVANT2_SOURCE_DIR "/data/nea.dat", "99942");
  if (!found) {
    std::printf("99942 is not in the sample catalogue\n");
    return 1;
  }
  std::ostringstream console;
  set_console_out(&console);
  // A name of this process's own: other runs of the benchmark may share the folder.
  const std::string file_name = (std::filesystem::temp_directory_path() /
                                 ("zorvant2_bench_precise_" + std::to_string(getpid()) + ".xyz"))
                                    .string();
  std::printf("precise run of 99942 Apophis, output every %.2f years (fastest of %d)\n", kOutputStep,
              kRepeats);
  std::printf("%8s %10s %10s %10s %10s %22s\n", "span", "table s", "total s", "steps", "logged",
              "wider table: steps");
  for (double span : {100.0, -100.0, 999.0, -999.0}) {
    const Figures f = measure(*found, span, file_name);
    const Figures wider = measure(*found, span, file_name, kWiderDays, 1);
    std::printf("%8.0f %10.3f %10.3f %10lld %10d %12lld logged %d\n", span, f.table_seconds,
                f.total_seconds, f.steps, f.logged, wider.steps, wider.logged);
  }
  std::filesystem::remove(file_name);
  return 0;
}
