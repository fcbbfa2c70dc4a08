// The real program at its window: the run, then the plot, each right click leading to the next
// menu, the zoom and the way back to the plot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/background_run.h"
#include "support/images.h"
#include "support/plot_layout.h"
#include "support/run_binary.h"
#include "support/window_driver.h"

namespace zorvant::testing {
namespace {

constexpr int kWindowWidth = 800, kWindowHeight = 600;  // pixels
constexpr auto kRunTimeout = std::chrono::seconds(180);
constexpr auto kMenuTimeout = std::chrono::seconds(20);
const std::string kMenuStart = " CHOOSE AN OPTION\n";
const std::string kMainMenuZoomLine = " ZOOM MOON ORBIT: 4\n";
const std::string kZoomMenuReturnLine = "  INITIAL PLOT: 4\n";

int lines_of(const std::filesystem::path& file) { return count_of(read_file(file), "\n"); }

// Whether the program's output holds part count times, within the timeout.
bool output_holds(const BackgroundRun& program, const std::string& part, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kMenuTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (count_of(program.out(), part) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Waits for the next waiting window, takes its picture and dismisses it with a right click; the
// next menu follows then (and only then: the window held the console).
Image next_window(BackgroundRun& program) {
  const std::string id = find_window(kWaitingTitle, kRunTimeout);
  if (id.empty()) {
    ADD_FAILURE() << "no window; the program wrote:\n" << program.out() << program.err();
    return {};
  }
  const Image picture = screenshot(id);
  const int menus = count_of(program.out(), kMenuStart);
  right_click(id);
  EXPECT_TRUE(output_holds(program, kMenuStart, menus + 1)) << program.out();
  return picture;
}

void expect_orbit_plot(const Image& picture) {
  ASSERT_EQ(picture.width, kWindowWidth);
  ASSERT_EQ(picture.height, kWindowHeight);
  EXPECT_TRUE(is_black(picture.at(0, 0)));
  const Centre sun = centre_of(picture, is_yellow), earth = centre_of(picture, is_blue);
  ASSERT_GE(sun.x, 0) << "no Sun";
  ASSERT_GE(earth.x, 0) << "no Earth";
  EXPECT_LT(sun.x, earth.x);
  EXPECT_GT(count_pixels(picture, is_green), 200);
  EXPECT_GT(count_pixels(picture, is_white), 1000);
  EXPECT_GT(span_line_white_pixels(picture), 0);  // the span and the step above the name
}

struct SampleFolder {
  TempFolder folder;
  SampleFolder() { std::filesystem::copy_file(sample_catalogue(), folder / "nea.dat"); }
};

TEST(ProgramWindow, AfterTheRunThePlotThenTheZoomThenBackToThePlotEachClickLeadingToItsMenu) {
  SampleFolder here;
  BackgroundRun program(here.folder.path(), "K02A29A\n20\n0.05\nN\n4\n4\n7\n");
  const std::string id = find_window(kWaitingTitle, kRunTimeout);
  ASSERT_FALSE(id.empty()) << program.out() << program.err();
  // The run is over when the window is there: the whole trajectory is written, no menu shown yet.
  EXPECT_EQ(lines_of(here.folder / "K02A29A.xyz"), 1 + 401);
  EXPECT_EQ(count_of(program.out(), kMenuStart), 0);

  const Image plot = next_window(program);
  expect_orbit_plot(plot);

  const Image zoom = next_window(program);
  EXPECT_EQ(count_of(program.out(), kMainMenuZoomLine), 1);
  ASSERT_EQ(zoom.width, kWindowWidth);
  EXPECT_EQ(count_pixels(zoom, is_yellow), 0);
  const Centre earth = centre_of(zoom, is_blue);
  ASSERT_GE(earth.x, 0) << "no Earth";
  EXPECT_FALSE(is_blue(zoom.at(static_cast<int>(earth.x), static_cast<int>(earth.y)))) << "not open";
  EXPECT_GT(span_line_white_pixels(zoom), 0);

  const Image again = next_window(program);
  EXPECT_EQ(count_of(program.out(), kZoomMenuReturnLine), 1);
  expect_orbit_plot(again);

  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(count_of(program.out(), kMenuStart), 3);  // main, zoom, main
  EXPECT_EQ(program.err(), "");
}

TEST(ProgramWindow, TheAnimatedPlotAndItsReplotEachWaitForTheClick) {
  SampleFolder here;
  BackgroundRun program(here.folder.path(), "K02A29A\n20\n0.05\nY\n0\n7\n");
  const Image first = next_window(program);
  expect_orbit_plot(first);
  EXPECT_EQ(count_of(program.out(), kMenuStart), 1);
  const Image replot = next_window(program);
  expect_orbit_plot(replot);
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(count_of(program.out(), kMenuStart), 2);
}

}  // namespace
}  // namespace zorvant::testing
