// The real program's animation, there to be watched: a long path grows for many seconds, and a
// right click during it shows the whole path at once; the window then waits for its own click.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/background_run.h"
#include "support/images.h"
#include "support/run_binary.h"
#include "support/window_driver.h"

namespace zorvant::testing {
namespace {

constexpr auto kRunTimeout = std::chrono::seconds(180);
constexpr int kHeaderColumn = 60;  // pixels at the left holding the header, whose time changes
const std::string kMenuStart = " CHOOSE AN OPTION\n";

// The differing pixels of two pictures right of the header.
int differing_pixels(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int different = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = kHeaderColumn; x < a.width; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      different += (p.red != q.red || p.green != q.green || p.blue != q.blue) ? 1 : 0;
    }
  return different;
}

TEST(ProgramAnimation, ARightClickShowsTheWholePathAtOnceAndTheWindowWaitsForTheNext) {
  TempFolder folder;
  std::filesystem::copy_file(sample_catalogue(), folder / "nea.dat");
  // Apophis over 999 years: 24,976 points, the static plot first, then the animated replot.
  BackgroundRun program(folder.path(), "99942\n999\n0.04\nN\n7\n");
  const std::string static_id = find_window(kWaitingTitle, kRunTimeout);
  ASSERT_FALSE(static_id.empty()) << program.out() << program.err();
  const Image whole = screenshot(static_id);
  right_click(static_id);
  ASSERT_TRUE(window_gone(kWaitingTitle));
  EXPECT_EQ(program.wait(), 0);

  BackgroundRun animated(folder.path(), "99942\n999\n0.04\nY\n7\n");
  const std::string id = find_window("ZORVANT2", kRunTimeout);
  ASSERT_FALSE(id.empty()) << animated.out() << animated.err();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // Two seconds into an animation of 20: still growing.
  ASSERT_TRUE(find_window(kWaitingTitle, std::chrono::seconds(0)).empty()) << "over at once";
  right_click(id);
  ASSERT_EQ(find_window(kWaitingTitle, std::chrono::seconds(5)), id) << "the path did not come at once";
  EXPECT_EQ(differing_pixels(screenshot(id), whole), 0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(count_of(animated.out(), kMenuStart), 0) << "the first click ended the plot";
  right_click(id);
  EXPECT_EQ(animated.wait(), 0);
  EXPECT_EQ(count_of(animated.out(), kMenuStart), 1);
}

}  // namespace
}  // namespace zorvant::testing
