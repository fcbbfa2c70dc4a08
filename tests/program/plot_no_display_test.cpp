// Without a display the program says so in one line and goes on with the menu at once; exports, the
// zoom's included, still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr int kFirstFreeDisplayTried = 150;
const std::string kMenuStart = " CHOOSE AN OPTION\n";

// A display number no X server listens on: answers with a refused connection.
std::string unused_display() {
  for (int number = kFirstFreeDisplayTried;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
      return ":" + n;
  }
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(NoDisplay, OneLineThenTheMenuAndExportsOfBothViewsStillWork) {
  struct Case {
    std::string display, line;
  };
  const std::string refused = unused_display();
  const Case cases[] = {{"", " NO PLOT WINDOW: DISPLAY IS NOT SET\n"},
                        {refused, " NO PLOT WINDOW: CANNOT CONNECT TO DISPLAY " + refused + "\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    TempFolder folder;
    std::filesystem::copy_file(sample_catalogue(), folder / "nea.dat");
    // The run and its plot, an export, the zoom, two exports of it, back to the plot, quit.
    const BinaryRun run = run_zorvant2(folder.path(), "00433\n1\n0.1\nN\n1\n4\n1\n3\n4\n7\n",
                                       std::chrono::seconds(120), c.display);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(occurrences(run.out, c.line), 3);  // after the run, the zoom and the return to the plot
    EXPECT_EQ(occurrences(run.out, c.line + kMenuStart), 3);
    EXPECT_EQ(run.err, "");
    for (const char* name : {"00433  .bmp", "00433  _1.bmp", "00433  .ps"})
      EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
}

}  // namespace
}  // namespace zorvant::testing
