// The plot window itself, drawn by the plots with made-up paths on the test's own X display: what it
// shows, what dismisses it and what does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <string>

#include "plotting/plots.h"
#include "support/images.h"
#include "support/plot_layout.h"
#include "support/sample_paths.h"
#include "support/window_driver.h"

namespace zorvant::testing {
namespace {

// Checks the plot window from outside: each test runs a plotting call in a forked child, finds the
// window by its title, and plays the user with clicks, keys or a close. The drawing call is
// expected to block until the window is dismissed, so the child's exit is the sign that it was.
// The waiting title is the sign that drawing is complete, and pictures are taken only once it
// shows. Tests that open several windows in turn wait for the old one to vanish, since the next is
// looked up by the same title.
constexpr int kWindowWidth = 800, kWindowHeight = 600;  // pixels
constexpr int kHeaderColumn = 60;  // pixels at the left holding the header, whose time changes
constexpr auto kReturnTimeout = std::chrono::seconds(20);
const std::string kName = "  SCREEN TEST                ";

// A wavy ring around the Sun through the Earth's neighbourhood: extent a little above 1.
PlotData ring_path(int points) {
  PlotData plot;
  for (int i = 0; i < points; ++i) {
    // Dividing by points - 1 puts the last point on the first and closes the ring: with 401
    // points, i = 400 gives a full turn. It needs at least 2 points, as 1 would divide zero by
    // zero.
    const double t = 2.0 * 3.14159265358979 * i / (points - 1);
    plot.x.push_back(static_cast<float>(-1.0 + 1.02 * std::cos(t)));
    plot.y.push_back(static_cast<float>(1.02 * std::sin(t) + 0.03 * std::sin(40 * t)));
    plot.z.push_back(0.0f);
  }
  plot.npts = points;
  // Leaves room for the wave: x stays within 1.02 of the Sun at x = -1, and y within 1.02 + 0.03 =
  // 1.05.
  plot.xymax = 1.06f;
  plot.span_title = "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS";
  return plot;
}

// A drawing running in a child process of its own (its console stays the child's); the test plays
// the user. If the drawing does not return, its window is closed and, at last, the child killed, so
// that no test hangs on it.
class Drawing {
 public:
  explicit Drawing(const std::function<void()>& draw) {
    // The child inherits a copy of unwritten stdio buffers; emptying them before the fork keeps
    // pending test output from being printed twice.
    std::fflush(nullptr);
    child_ = fork();
    if (child_ == 0) {
      draw();
      // Leaves without running exit handlers or static destructors, and keeps the child from going
      // on into the test body.
      _exit(0);
    }
  }
  ~Drawing() { finish(); }
  bool returned(std::chrono::seconds timeout = kReturnTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Zero means already reaped and -1 that fork failed. Neither may reach waitpid or kill,
      // where -1 stands for any child or for every process that may be signalled.
      if (child_ <= 0) return true;
      int status = 0;
      // With WNOHANG the call gives 0 while the child still runs. Polling comes before the
      // deadline check, so a timeout of zero still looks once.
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = 0;
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void finish() {
    if (returned(std::chrono::seconds(0))) return;
    const std::string id = find_window("ZORVANT2", std::chrono::seconds(1));
    if (!id.empty()) close_window(id);
    // Waits the full default timeout even when no window was found, as the drawing may still end
    // by itself.
    if (!returned()) {
      kill(child_, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends, and it leaves no zombie behind.
      waitpid(child_, nullptr, 0);
      child_ = 0;
    }
  }

 private:
  pid_t child_ = -1;
};

// Waits for the window to wait for the user and takes its picture.
Image waiting_picture(std::string& id) {
  id = find_window(kWaitingTitle);
  // Callers must check id before using the picture, which is empty in this case.
  if (id.empty()) return {};
  return screenshot(id);
}

TEST(PlotWindow, TheStaticPlotShowsBlackPageYellowSunLeftOfBlueEarthGreenPathWhiteFrame) {
  const PlotData plot = ring_path(401);
  Drawing drawing([&] { orbplot(plot, plotlim(plot.xymax), kName, 'N'); });
  std::string id;
  const Image picture = waiting_picture(id);
  ASSERT_FALSE(id.empty()) << "no window";
  ASSERT_EQ(picture.width, kWindowWidth);
  ASSERT_EQ(picture.height, kWindowHeight);
  EXPECT_TRUE(is_black(picture.at(0, 0)));
  EXPECT_GT(count_pixels(picture, is_black), kWindowWidth * kWindowHeight / 2);
  const Centre sun = centre_of(picture, is_yellow), earth = centre_of(picture, is_blue);
  ASSERT_GE(sun.x, 0) << "no Sun";
  ASSERT_GE(earth.x, 0) << "no Earth";
  EXPECT_LT(sun.x, earth.x);
  EXPECT_NEAR(sun.y, earth.y, 2.0);
  EXPECT_GT(count_pixels(picture, is_green), 500);
  EXPECT_GT(count_pixels(picture, is_white), 1000);

  // The window must still be open before the click, or the return checked below would prove
  // nothing about clicking.
  EXPECT_FALSE(drawing.returned(std::chrono::seconds(0)));
  right_click(id);
  EXPECT_TRUE(drawing.returned());
}

TEST(PlotWindow, KeysDoNotDismissTheWindowClosingItDoes) {
  const PlotData plot = ring_path(51);
  Drawing drawing([&] { zoomplot(plot, kName); });
  const std::string id = find_window(kWaitingTitle);
  ASSERT_FALSE(id.empty());
  for (const char* key : {"Return", "q", "Escape", "space"}) press_key(id, key);
  right_click_outside();
  // Allows a second for a late reaction; a zero timeout could pass before the keys had been
  // handled.
  EXPECT_FALSE(drawing.returned(std::chrono::seconds(1)));
  close_window(id);
  EXPECT_TRUE(drawing.returned());
}

TEST(PlotWindow, TheLastFrameOfTheAnimationIsTheStaticPicture) {
  const PlotData plot = ring_path(2001);
  const PlotWindow window = plotlim(plot.xymax);
  Image pictures[2];
  const char answers[2] = {'N', 'Y'};
  for (int i = 0; i < 2; ++i) {
    Drawing drawing([&] { orbplot(plot, window, kName, answers[i]); });
    std::string id;
    pictures[i] = waiting_picture(id);
    ASSERT_FALSE(id.empty()) << "no window for answer " << answers[i];
    right_click(id);
    ASSERT_TRUE(drawing.returned());
    // Without this wait the second round could find the first round's window and compare the
    // static picture with itself.
    ASSERT_TRUE(window_gone(kWaitingTitle));
  }
  ASSERT_EQ(pictures[0].width, kWindowWidth);
  ASSERT_EQ(pictures[1].width, kWindowWidth);
  // Guards the comparison below: two pictures without a path would match as well.
  ASSERT_GT(count_pixels(pictures[1], is_green), 500);
  int different = 0;
  for (int y = 0; y < pictures[0].height; ++y)
    for (int x = kHeaderColumn; x < pictures[0].width; ++x) {
      const Rgb a = pictures[0].at(x, y), b = pictures[1].at(x, y);
      different += (a.red != b.red || a.green != b.green || a.blue != b.blue) ? 1 : 0;
    }
  EXPECT_EQ(different, 0);
}

TEST(PlotWindow, ARightClickDuringTheAnimationShowsTheWholePathAndTheWindowWaitsOn) {
  const PlotData plot = ring_path(24001);  // an animation of about 20 s
  const PlotWindow window = plotlim(plot.xymax);
  Image whole;
  {
    Drawing drawing([&] { orbplot(plot, window, kName, 'N'); });
    std::string id;
    whole = waiting_picture(id);
    ASSERT_FALSE(id.empty());
    right_click(id);
    ASSERT_TRUE(drawing.returned());
    ASSERT_TRUE(window_gone(kWaitingTitle));
  }
  Drawing drawing([&] { orbplot(plot, window, kName, 'Y'); });
  const std::string id = find_window("ZORVANT2");
  ASSERT_FALSE(id.empty());
  // One second into about twenty leaves some 19 s of animation, far more than the 5 s allowed
  // below, so the waiting title can only come that early because of the click.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(find_window(kWaitingTitle, std::chrono::seconds(0)).empty()) << "animation over";
  right_click(id);
  // The whole path comes at once, not at the end of the animation.
  ASSERT_EQ(find_window(kWaitingTitle, std::chrono::seconds(5)), id);
  const Image picture = screenshot(id);
  EXPECT_FALSE(drawing.returned(std::chrono::seconds(1))) << "the first click closed the window";
  int different = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = kHeaderColumn; x < picture.width; ++x) {
      const Rgb a = whole.at(x, y), b = picture.at(x, y);
      different += (a.red != b.red || a.green != b.green || a.blue != b.blue) ? 1 : 0;
    }
  EXPECT_EQ(different, 0);
  right_click(id);
  EXPECT_TRUE(drawing.returned());
}

TEST(PlotWindow, TheSpanStandsAboveTheNameAndADiscMarksTheFirstPoint) {
  constexpr int kDiscRadius = 1;  // pixels surely inside the disc of 16 points (2.2 pixels)
  for (const char answer : {'N', 'Y'}) {
    SCOPED_TRACE(answer);
    PlotData plot = straight_path(-1.5f, 0.5f, -0.5f, 0.5f, 101);
    plot.span_title = "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS";
    const PlotWindow window = plotlim(plot.xymax);
    Drawing drawing([&] { orbplot(plot, window, kName, answer); });
    std::string id;
    const Image picture = waiting_picture(id);
    ASSERT_FALSE(id.empty());
    EXPECT_GT(span_line_white_pixels(picture), 0);
    const FramePixels map = frame_pixels(picture, window.x_min, window.x_max, window.y_min, window.y_max);
    EXPECT_TRUE(green_disc_at(picture, map.px(-1.5), map.py(0.5), kDiscRadius));
    // The path runs through both points, so its end shows that the line alone is not wide enough
    // to pass for a disc.
    EXPECT_FALSE(green_disc_at(picture, map.px(-0.5), map.py(0.5), kDiscRadius));  // the end
    right_click(id);
    EXPECT_TRUE(drawing.returned());
    ASSERT_TRUE(window_gone(kWaitingTitle));
  }
}

TEST(PlotWindow, TheZoomDrawsTheEarthAsAnOpenCircleAndNoSun) {
  // At y = 0.05 the path runs beside the line y = 0 and not along it.
  const PlotData plot = straight_path(-0.3f, 0.05f, 0.3f, 0.05f);
  Drawing drawing([&] { zoomplot(plot, kName); });
  std::string id;
  const Image picture = waiting_picture(id);
  ASSERT_FALSE(id.empty());
  const Centre earth = centre_of(picture, is_blue);
  ASSERT_GE(earth.x, 0);
  // The mean position of a ring's pixels falls in its hollow, while that of a filled disc would be
  // blue.
  EXPECT_FALSE(is_blue(picture.at(static_cast<int>(earth.x), static_cast<int>(earth.y))));  // open
  EXPECT_EQ(count_pixels(picture, is_yellow), 0);
  EXPECT_GT(count_pixels(picture, is_green), 100);
  right_click(id);
  EXPECT_TRUE(drawing.returned());
}

}  // namespace
}  // namespace zorvant::testing
