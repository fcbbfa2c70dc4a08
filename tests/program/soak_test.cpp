// A soak of seeded random console sessions against the real binary, without a display: valid and
// invalid answers mixed, words for numbers, spans near the limits, odd output steps, elements at the
// edges, designations with blanks and punctuation, and the input ending anywhere. Every session must
// end by itself with exit status 0 and leave trajectory and close-approach files made only of their
// header lines and fixed-width records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr int kSessions = 300;
constexpr auto kSessionBound = std::chrono::seconds(240);  // far above any session's real length
constexpr std::size_t kXyzRecordWidth = 70;
constexpr std::size_t kCloRecordWidth = 51;
const std::string kXyzHeader = " JD , X , Y , Z , DELTA";
const std::string kCloHeader = "   JDclose      Dmin/Rplan   Vp(K/s)    energy  Planet";
const std::string kCollisionPrefix = " IMMINENT COLLISION WITH PLANET  ";
const std::string kEvacuate = " PLEASE, EVACUATE THE PLANET";

// Draws the answers of one session from a seeded generator (std::mt19937's sequence is fixed by
// the standard, so a seed names the same session everywhere).
class SessionWriter {
 public:
  explicit SessionWriter(std::uint32_t seed) : random_(seed) {}

  std::string session() {
    std::vector<std::string> lines;
    asteroid(lines);
    const int runs = 1 + pick(3);
    for (int run = 0; run < runs; ++run) {
      span(lines);
      lines.push_back(one_of({"0.05", "0.01", "0", "-0.3", "1e300", "0.013", "abc", "", "0.5",
                              "1e-300", "40", "1,2"}));
      lines.push_back(one_of({"n", "N", "y", "", " ", "no", "x"}));
      menus(lines, run + 1 < runs);
    }
    // The input ends at a random place in about a third of the sessions.
    std::size_t keep = lines.size();
    if (pick(3) == 0) keep = pick(static_cast<int>(lines.size()) + 1);
    std::string text;
    for (std::size_t k = 0; k < keep; ++k) text += lines[k] + "\n";
    return text;
  }

 private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<std::uint32_t>(count)); }
  std::string one_of(std::initializer_list<const char*> choices) {
    return *(choices.begin() + pick(static_cast<int>(choices.size())));
  }
  std::string number_between(double low, double high) {
    const double fraction = static_cast<double>(random_()) / 4294967296.0;
    std::ostringstream text;
    text.precision(17);
    text << low + (high - low) * fraction;
    return text.str();
  }

  void asteroid(std::vector<std::string>& lines) {
    // A few answers that find nothing first, now and then.
    while (pick(4) == 0)
      lines.push_back(one_of({"433", " 1", "K02 A29", "../../x", "a/b", "'q'", "", "\t", "ZZZZZZZ"}));
    if (pick(2) == 0) {
      lines.push_back(one_of({"k02a29a", "00433", "01566", "03200", "99942", "03753", "04179",
                              "K02A29AX", "02062"}));
      return;
    }
    lines.push_back("1");
    lines.push_back(one_of({"1.0", "0.9925136", "1e-6", "0", "1e6", "3.5", "word", "0.3",
                            "1e-300"}));
    while (pick(3) == 0) lines.push_back(one_of({"1", "-0.1", "1.5", "abc"}));  // refused e
    lines.push_back(pick(2) == 0 ? number_between(0.0, 0.999999) : one_of({"0", "0.9999999"}));
    lines.push_back(pick(3) == 0 ? "0" : number_between(-10.0, 180.0));
    lines.push_back(number_between(-360.0, 720.0));
    lines.push_back(number_between(-360.0, 720.0));
    lines.push_back(number_between(-1000.0, 1000.0));
    while (pick(3) == 0) lines.push_back(one_of({"2399999.5", "2480000.5", "1e9", "epoch"}));
    lines.push_back(one_of({"2400000", "2480000", "2451545.0", "2458666.5"}));
    lines.push_back(one_of({"Eros", "'two words'", "\"a/b c\"", "x,y", "'../../etc'", "''",
                            "verylongnamethatgoesonpastthetwentyeightcolumns", "ab/cd"}));
  }

  void span(std::vector<std::string>& lines) {
    while (pick(4) == 0) lines.push_back(one_of({"1000", "-1000", "1e308", "span", "", "1000.0001"}));
    switch (pick(4)) {
      case 0: lines.push_back(one_of({"999.9", "-999.9", "999.99", "-999.99"})); break;
      case 1: lines.push_back(one_of({"0", "-0", "0.001", "1e-9"})); break;
      default: lines.push_back(number_between(-60.0, 60.0)); break;
    }
  }

  void menus(std::vector<std::string>& lines, bool another_run) {
    const int choices = pick(4);
    for (int k = 0; k < choices; ++k)
      lines.push_back(one_of({"0", "1", "2", "3", "4", "0", "word", "2.5", ""}));
    if (another_run) {
      lines.push_back(pick(4) == 0 ? "6" : "5");
      if (lines.back() == "6") asteroid(lines);
      return;
    }
    lines.push_back(one_of({"7", "8", "100", "-1", "7.0"}));
  }

  std::mt19937 random_;
};

// Every line of a trajectory file is its header or a 70-column record.
void expect_trajectory_format(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1) {
      EXPECT_EQ(line, kXyzHeader) << name;
      continue;
    }
    EXPECT_EQ(line.size(), kXyzRecordWidth) << name << " line " << number << ": " << line;
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n') << name;
}

// Every line of a close-approach file is a header, a 51-column record or a collision line.
void expect_close_approach_format(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const bool collision = line.rfind(kCollisionPrefix, 0) == 0 || line == kEvacuate;
    EXPECT_TRUE(line == kCloHeader || line.size() == kCloRecordWidth || collision)
        << name << " line " << number << ": " << line;
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n') << name;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, SessionEndsByItselfAndLeavesWellFormedFiles) {
  const std::string input = SessionWriter(static_cast<std::uint32_t>(GetParam())).session();
  TempFolder folder;
  std::filesystem::copy_file(sample_catalogue(), folder / "nea.dat");
  const BinaryRun run = run_zorvant2(folder.path(), input, kSessionBound);
  ASSERT_FALSE(run.timed_out) << "input:\n" << input;
  EXPECT_EQ(run.exit_status, 0) << "input:\n" << input << "\nerr:\n" << run.err;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (extension == ".xyz") expect_trajectory_format(read_file(entry.path()), name);
    if (extension == ".clo") expect_close_approach_format(read_file(entry.path()), name);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(1, kSessions + 1));

}  // namespace
}  // namespace zorvant::testing
