// The console stays safe whatever reaches it: no control bytes from files on the terminal, answer
// lines of bounded length, and a console that cannot be written ends the program with a failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "dialogue/console_input.h"
#include "common/console_output.h"
#include "support/run_binary.h"

namespace zorvant {
namespace {

using testing::count_of;

bool has_control_byte(const std::string& text) {
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f') return true;
  return false;
}

TEST(ConsoleSafety, ControlBytesOfATextAreShownAsQuestionMarksKeepingTheWidth) {
  const std::string name = std::string("Evil\x1b[2J\x07") + '\0' + "\t\r\x7f" + "name";
  const std::string line = ConsoleLine().text("    NAME:").text(name).str();
  EXPECT_FALSE(has_control_byte(line)) << line;
  EXPECT_EQ(line, " " + std::string("    NAME:Evil?[2J?????name") + "\n");
  // Letters beyond ASCII pass as they are.
  EXPECT_EQ(ConsoleLine().text("\xc3\xa9").str(), " \xc3\xa9\n");
}

TEST(ConsoleSafety, AnAnswerLineBeyond64KiBIsRefusedAndTheNextLineRead) {
  std::istringstream in(std::string(100000, '7') + "\n20\n");
  std::ostringstream out;
  set_console_in(&in);
  set_console_out(&out);
  const double answer = ask_number([] { say("TIME SPAN TO PLOT (-1000 < T < 1000)?"); });
  set_console_in(nullptr);
  set_console_out(nullptr);
  EXPECT_EQ(answer, 20.0);
  EXPECT_EQ(count_of(out.str(), " ANSWER TOO LONG"), 1) << out.str();
  EXPECT_LT(out.str().size(), 200u);
}

TEST(ConsoleSafety, AnAnswerOfExactly64KiBIsStillRead) {
  std::istringstream in(std::string(65535, ' ') + "5\n");
  set_console_in(&in);
  EXPECT_EQ(read_console_line().size(), 65536u);
  set_console_in(nullptr);
}

// zorvant2 with its standard output on a device that is always full.
TEST(ConsoleSafety, AConsoleThatCannotBeWrittenEndsTheProgramWithAFailure) {
  testing::TempFolder folder, io;
  testing::write_file(io / "stdin", "00433\n1\n0.1\nN\n7\n");
  const int child = testing::start_zorvant2(folder.path(), (io / "stdin").string(), "/dev/full",
                                           (io / "stderr").string(), "");
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the program went on writing to a full console";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = testing::read_file(io / "stderr");
  EXPECT_NE(err.find("cannot write to the console"), std::string::npos) << err;
}

}  // namespace
}  // namespace zorvant
