// Runs own all of their state: two runs of different asteroids on two threads at once write the
// same files as the same runs made one after the other.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <optional>

#include "common/astelem.h"
#include "catalogue/catalogue.h"
#include "integration/run.h"
#include "output/run_files.h"
#include "support/run_binary.h"

namespace zorvant {
namespace {

using testing::read_file;
using testing::TempFolder;

// Asteroids of the bundled sample catalogue.
Astelem sample(const std::string& desig) {
  const std::optional<Astelem> asteroid = catalogue_asteroid(testing::sample_catalogue().string(), desig);
  return asteroid ? *asteroid : Astelem{};
}

Astelem apophis() { return sample("99942"); }

Astelem aa29() {
  Astelem a = sample("K02A29A");
  a.epoch = 2451545.0;  // another epoch than Apophis's: the planets are brought there apart
  return a;
}

// Every approach in the close-approach file, nothing on the console.
class FileOnly : public ApproachSink {
 public:
  FileOnly(CloseApproachLog& log, double epoch_jd) : log_(log), epoch_jd_(epoch_jd) {}
  void approach(const Approach& found) override { log_.write(found, epoch_jd_); }

 private:
  CloseApproachLog& log_;
  double epoch_jd_;
};

// The run of asteroid over span years into folder: its trajectory and close-approach files.
// track: the planets' motion to use, if any.
void run_into(const TempFolder& folder, const Astelem& asteroid, double span,
              const PlanetTrack* track = nullptr) {
  RunFiles files;
  ASSERT_TRUE(files.open((folder / "run.xyz").string(), (folder / "run.clo").string()));
  FileOnly approaches(files.log, asteroid.epoch);
  RunRequest request;
  request.asteroid = asteroid;
  request.span_years = span;
  request.grid = time_grid(span, 0.05);
  RunOutputs outputs;
  outputs.trajectory = &files.trajectory;
  outputs.approaches = &approaches;
  outputs.track = track;
  integrate_run(request, outputs);
  files.close();
}

TEST(SideBySide, TwoRunsOnTwoThreadsWriteWhatTheyWriteAlone) {
  struct Case {
    Astelem asteroid;
    double span;
  };
  const Case cases[2] = {{apophis(), 60.0}, {aa29(), -120.0}};
  TempFolder alone[2], together[2];
  for (int k = 0; k < 2; ++k) run_into(alone[k], cases[k].asteroid, cases[k].span);
  std::thread first([&] { run_into(together[0], cases[0].asteroid, cases[0].span); });
  std::thread second([&] { run_into(together[1], cases[1].asteroid, cases[1].span); });
  first.join();
  second.join();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].asteroid.desig);
    const std::string xyz = read_file(alone[k] / "run.xyz");
    EXPECT_GT(xyz.size(), 1000u);
    EXPECT_EQ(read_file(together[k] / "run.xyz"), xyz);
    EXPECT_EQ(read_file(together[k] / "run.clo"), read_file(alone[k] / "run.clo"));
  }
  EXPECT_NE(read_file(alone[0] / "run.clo").find("    3\n"), std::string::npos);  // Apophis in 2029
}

// A run whose planets come from a track, a whole one or one that ends before the run does, writes
// what the run that moves its planets itself writes.
TEST(SideBySide, ARunOnAPlanetTrackIsTheRunThatMovesItsPlanets) {
  const Astelem phaethon = sample("03200");  // two planets take it into encounters in one step
  struct Case {
    Astelem asteroid;
    double span;
    long long track_steps;  // 0: as long as the run can go
  };
  const Case cases[] = {
      {apophis(), 60.0, 0}, {aa29(), -120.0, 0}, {apophis(), 60.0, 5000}, {phaethon, -910.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asteroid.desig + " over " + std::to_string(c.span));
    const double h = (c.span < 0 ? -1.0 : 1.0) * time_grid(c.span, 0.05).step;
    const PlanetTrack track =
        track_planets(planets_at_epoch(c.asteroid.epoch), h,
                      c.track_steps > 0 ? c.track_steps : steps_of_span(c.span, h));
    TempFolder alone, on_track;
    run_into(alone, c.asteroid, c.span);
    run_into(on_track, c.asteroid, c.span, &track);
    const std::string xyz = read_file(alone / "run.xyz");
    EXPECT_GT(xyz.size(), 10000u);
    EXPECT_EQ(read_file(on_track / "run.xyz"), xyz);
    EXPECT_EQ(read_file(on_track / "run.clo"), read_file(alone / "run.clo"));
  }
}

}  // namespace
}  // namespace zorvant
