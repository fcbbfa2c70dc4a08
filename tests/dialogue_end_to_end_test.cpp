// The dialogue as a user meets it: the real binary, answers on standard input, a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

const std::string kBanner =
    " ---------------------ZORVANT2-----------------------\n"
    "    https://zorvant2.example.org/nea-orbits/v2.html  \n"
    "             (a yet primitive) version 2\n"
    "    ZORVANT2 developers, free software, worldwide  \n"
    "     NEA's orbits projected on the ecliptic plane\n"
    " ZORVANT uses the numerical integrator of ZORVANT2 \n"
    " and DISLIN graphic library from Max Planck Institute\n"
    " ----------------------------------------------------\n"
    "  \n"
    " ZORVANT needs the file NEA.DAT, you can download it\n"
    " from  ftp.minorplanetcenter.net/pub/MPCORB/NEA.DAT\n"
    " (or you can introduce orbital elements by hand) \n"
    "  \n";
const std::string kAsteroidQuestion =
    " NEA NAME (for example 00433, K02A29A) OR\n"
    " TYPE 1 TO INTRODUCE ELEMENTS BY HAND\n";
const std::string kNotFound = " I did not find that NEA, try again...\n";
const std::string kEchoK02A29A =
    " ASTEROID:K02A29A\n"
    "     NAME:         2002 AA29          \n"
    "        a:  0.9925136\n"
    "        e:  0.0130049\n"
    "        i:  10.74814\n"
    " long nod:  106.36602\n"
    " arg perh:  101.77468\n"
    "        M:  132.20267\n"
    "    epoch:  2458666.5\n";
const std::string kEcho00433 =
    " ASTEROID:00433  \n"
    "     NAME:   (433) Eros               \n"
    "        a:  1.4581823\n"
    "        e:  0.2227385\n"
    "        i:  10.82858\n"
    " long nod:  304.30424\n"
    " arg perh:  178.83549\n"
    "        M:  84.1719\n"
    "    epoch:  2458666.5\n";
const std::string kEpochLinesK1972 =
    " T=0 CORRESPONDS TO JD=  2458666.5\n"
    " TIME IS IN JULIAN YEARS (365.25 DAYS)\n";
const std::string kSpanQuestion = " TIME SPAN TO PLOT (-1000 < T < 1000)?\n";
const std::string kTooMuchTime = " TOO MUCH TIME! (MANY POINTS TO PLOT)\n";
const std::string kStepQuestion = " OUTPUT TIMESTEP (TRY FROM 0.01 TO 0.1 YRS ...) ?\n";
const std::string kAnimationQuestion =
    " ANIMATED PLOT (Y OR N, ANIMATION COULD TAKE SEVERAL MINUTES...) ?\n";
const std::string kNumberWanted = " PLEASE TYPE A NUMBER\n";
const std::string kWholeNumberWanted = " PLEASE TYPE A WHOLE NUMBER\n";
const std::string kMainMenu =
    " CHOOSE AN OPTION\n"
    "          REPLOT: 0\n"
    "     SAVE AS BMP: 1\n"
    "     SAVE AS PDF: 2\n"
    "     SAVE AS  PS: 3\n"
    " ZOOM MOON ORBIT: 4\n"
    "   NEW TIME SPAN: 5\n"
    "         NEW NEA: 6\n"
    "            QUIT: 7\n";
const std::string kZoomMenu =
    " CHOOSE AN OPTION\n"
    "        REPLOT: 0\n"
    "   SAVE AS BMP: 1\n"
    "   SAVE AS PDF: 2\n"
    "   SAVE AS  PS: 3\n"
    "  INITIAL PLOT: 4\n"
    " NEW TIME SPAN: 5\n"
    "       NEW NEA: 6\n"
    "          QUIT: 7\n";

// What a drawing on the screen writes when no display is open (the replot and the zoom).
std::string screen_plot_lines() { return " NO PLOT WINDOW: DISPLAY IS NOT SET\n"; }
// What a run and its first plot write between the animation answer and the main menu. The run's
// announcement of its output step goes first, then what the plot writes when no display is open.
std::string run_and_plot_lines(const std::string& step_announced) {
  return " ...numerical integration going on with output   " + step_announced + " years\n" +
         screen_plot_lines();
}


// Everything up to the first main menu for K02A29A with a span of 1 year and a step of 0.05.
const std::string kToMainMenuInput = "k02a29a\n1\n0.05\nn\n";
std::string to_main_menu_output() {
  return kBanner + kAsteroidQuestion + kEchoK02A29A + kEpochLinesK1972 + kSpanQuestion +
         kStepQuestion + kAnimationQuestion + run_and_plot_lines("0.05") + kMainMenu;
}

TEST(Dialogue, TranscriptOfAFirstRun) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29aX\n1000\n20\n0.05\nn\n7\n");
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + kEchoK02A29A + kEpochLinesK1972 +
                         kSpanQuestion + kTooMuchTime + kSpanQuestion + kStepQuestion +
                         kAnimationQuestion + run_and_plot_lines("0.05") + kMainMenu);
  EXPECT_EQ(run.err, "");
}

TEST(Dialogue, DesignationsThatAreNotInTheCatalogue) {
  // The packed form, left-aligned, is wanted: 433 is not 00433, and a leading blank spoils it.
  for (const char* answer : {"433", " 1", "00433X", "k02a29", ""}) {
    SampleFolder sample;
    const BinaryRun run = sample.run(std::string(answer) + "\n");
    EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + kNotFound + kAsteroidQuestion) << answer;
  }
}

TEST(Dialogue, TwoMatchingLinesBothEchoedTheSecondUsed) {
  SampleFolder sample;
  // A second K02A29A line with epoch K1971 (2019 July 1.0, JD 2458665.5).
  std::string second = read_file(sample_catalogue());
  second = second.substr(second.rfind("K02A29A"));
  second.replace(20, 5, "K1971");
  write_file(sample.folder / "nea.dat", read_file(sample_catalogue()) + second);
  const BinaryRun run = sample.run("K02A29A\n");
  std::string echo_second = kEchoK02A29A;
  echo_second.replace(echo_second.find("2458666.5"), 9, "2458665.5");
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + kEchoK02A29A + echo_second +
                         " T=0 CORRESPONDS TO JD=  2458665.5\n"
                         " TIME IS IN JULIAN YEARS (365.25 DAYS)\n" + kSpanQuestion);
}

TEST(Dialogue, CatalogueUnderTheMpcNameAndNoCatalogue) {
  TempFolder folder;
  std::filesystem::copy_file(sample_catalogue(), folder / "NEA.DAT");
  BinaryRun run = run_zorvant2(folder.path(), "K02A29A\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.out.find(kEchoK02A29A), std::string::npos);

  TempFolder empty;
  run = run_zorvant2(empty.path(), "K02A29A\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + kNotFound + kAsteroidQuestion);
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));  // no catalogue made up
}

TEST(Dialogue, HandEntryWithItsRefusals) {
  SampleFolder sample;
  const BinaryRun run = sample.run(
      "1\n1.2\n1\n-0.1\n0\n5\n80\n90\nabc\n100\n2399999.5\n2480000.5\n2400000\n'my rock' x\n");
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + " a?\n e?\n e?\n e?\n i?\n long node?\n"
                         " arg perh?\n mean anomaly?\n" + kNumberWanted + " mean anomaly?\n"
                         " epoch?\n SORRY, I DON'T LIKE THAT EPOCH\n epoch?\n"
                         " SORRY, I DON'T LIKE THAT EPOCH\n epoch?\n NAME?\n"
                         " T=0 CORRESPONDS TO JD=  2400000.\n"
                         " TIME IS IN JULIAN YEARS (365.25 DAYS)\n" + kSpanQuestion);
}

TEST(Dialogue, HandEntryAcceptsTheLatestEpochAndRefusesANegativeAxis) {
  SampleFolder sample;
  BinaryRun run = sample.run("1\n1\n0.99\n0\n0\n0\n0\n2480000\nrock\n");
  EXPECT_NE(run.out.find(" T=0 CORRESPONDS TO JD=  2480000.\n"), std::string::npos) << run.out;
  run = sample.run("1\n-1\n0\n0\n0\n0\n0\n2451545\nrock\n");
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + " a?\n e?\n i?\n long node?\n arg perh?\n"
                         " mean anomaly?\n epoch?\n NAME?\n" + kNotFound + kAsteroidQuestion);
}

TEST(Dialogue, WordsWhereNumbersBelong) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29a\nten\n\n1\nabc 0.05\n0.05\n\nquit\n7.5\n7\n");
  EXPECT_EQ(run.out, kBanner + kAsteroidQuestion + kEchoK02A29A + kEpochLinesK1972 +
                         kSpanQuestion + kNumberWanted + kSpanQuestion + kStepQuestion +
                         kNumberWanted + kStepQuestion + kAnimationQuestion +
                         run_and_plot_lines("0.05") + kMainMenu + kWholeNumberWanted + kMainMenu +
                         kWholeNumberWanted + kMainMenu);
}

TEST(Dialogue, EveryWholeNumberBeyondSixQuits) {
  for (const char* answer : {"7", "8", "100", "-1", "7.0", "1e9"}) {
    SampleFolder sample;
    // Anything after the quitting answer is never read.
    const BinaryRun run = sample.run(kToMainMenuInput + answer + "\n0\n");
    EXPECT_EQ(run.out, to_main_menu_output()) << answer;
  }
}

TEST(Dialogue, MainMenuChoices) {
  SampleFolder sample;
  // Replot, the three exports, the zoom and back, a new span, a new asteroid, quit.
  const BinaryRun run = sample.run(kToMainMenuInput +
                                   "0\n1\n2\n3\n4\n4\n5\n2\n0.1\n\n6\n00433\n1\n0.05\nn\n7\n");
  EXPECT_EQ(run.out, to_main_menu_output() + screen_plot_lines() + kMainMenu + kMainMenu +
                         kMainMenu + kMainMenu + screen_plot_lines() + kZoomMenu +
                         screen_plot_lines() + kMainMenu +
                         // choice 5: the span again, without the epoch lines
                         kSpanQuestion + kStepQuestion + kAnimationQuestion +
                         run_and_plot_lines("0.1") + kMainMenu +
                         // choice 6: the asteroid question again, without the banner
                         kAsteroidQuestion + kEcho00433 + kEpochLinesK1972 + kSpanQuestion +
                         kStepQuestion + kAnimationQuestion + run_and_plot_lines("0.05") +
                         kMainMenu);
}

TEST(Dialogue, ZoomMenuChoices) {
  SampleFolder sample;
  // Zoom, zoom again, the three exports, a new span from the zoom menu, then a quit from it.
  BinaryRun run = sample.run(kToMainMenuInput + "4\n0\n1\n2\n3\n5\n1\n0.05\nn\n4\n6\n");
  EXPECT_EQ(run.out, to_main_menu_output() + screen_plot_lines() + kZoomMenu +
                         screen_plot_lines() + kZoomMenu + kZoomMenu + kZoomMenu + kZoomMenu +
                         kSpanQuestion + kStepQuestion + kAnimationQuestion +
                         run_and_plot_lines("0.05") + kMainMenu + screen_plot_lines() + kZoomMenu +
                         kAsteroidQuestion);
  for (const char* answer : {"7", "9", "-1"}) {
    run = sample.run(kToMainMenuInput + "4\n" + answer + "\n0\n");
    EXPECT_EQ(run.out, to_main_menu_output() + screen_plot_lines() + kZoomMenu) << answer;
  }
}

TEST(Dialogue, EndOfInputAtAnyPromptEndsTheProgram) {
  // The input cut after every answer of a long dialogue; each ends at once with status 0.
  const std::string answers[] = {"k02a29a\n", "1000\n", "abc\n", "1\n",  "0.05\n", "\n",
                                 "4\n",       "2.5\n",  "5\n",   "1\n",  "0.05\n", "y\n",
                                 "6\n",       "1\n",    "1\n",   "0.5\n", "0\n",   "0\n",
                                 "0\n",       "0\n",    "2451545\n"};
  std::string input;
  SampleFolder sample;
  for (const auto& answer : answers) {
    input += answer;
    const BinaryRun run = sample.run(input.substr(0, input.size() - 1));  // no last newline
    EXPECT_FALSE(run.timed_out) << input;
  }
}

}  // namespace
}  // namespace zorvant::testing
