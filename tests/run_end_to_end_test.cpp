// Whole runs through the real binary: the files a run writes and what it says on the console.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr std::size_t kRecordWidth = 70;     // columns of a trajectory record
constexpr std::size_t kCloRecordWidth = 51;  // columns of a close-approach record
const std::string kXyzHeader = " JD , X , Y , Z , DELTA\n";
const std::string kCloHeader = "   JDclose      Dmin/Rplan   Vp(K/s)    energy  Planet\n";
const std::string kSpanQuestion = " TIME SPAN TO PLOT (-1000 < T < 1000)?\n";

std::string announcement(const std::string& step) {
  return " ...numerical integration going on with output   " + step + " years\n";
}

struct Record {
  double jd, x, y, z, delta;
};

// The records of a trajectory file, each checked for its 70 columns.
std::vector<Record> records_of(const std::string& text) {
  std::vector<Record> records;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line + "\n", kXyzHeader);
  while (std::getline(in, line)) {
    EXPECT_EQ(line.size(), kRecordWidth) << line;
    Record r{};
    std::istringstream fields(line);
    fields >> r.jd >> r.x >> r.y >> r.z >> r.delta;
    records.push_back(r);
  }
  return records;
}

TEST(Run, RoadOfOneRequest) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29a\n20\n0.05\nn\n7\n");
  EXPECT_NE(run.out.find(kSpanQuestion + " OUTPUT TIMESTEP (TRY FROM 0.01 TO 0.1 YRS ...) ?\n"
                         " ANIMATED PLOT (Y OR N, ANIMATION COULD TAKE SEVERAL MINUTES...) ?\n" +
                         announcement("0.05") + " NO PLOT WINDOW: DISPLAY IS NOT SET\n"
                         " CHOOSE AN OPTION\n"),
            std::string::npos)
      << run.out;
  const std::vector<Record> records = records_of(sample.file("K02A29A.xyz"));
  ASSERT_EQ(records.size(), 401u);
  constexpr double kEpoch = 2458666.5;
  for (std::size_t k = 0; k < records.size(); ++k) {
    EXPECT_NEAR(records[k].jd, kEpoch + 0.05 * 365.25 * static_cast<double>(k), 0.0015) << k;
    const Record& r = records[k];
    EXPECT_NEAR(r.delta, std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), 1e-5 * (1 + r.delta)) << k;  // six digits each
  }
  // 2002 AA29 shares the Earth's orbit: it stays at about the Earth's distance from the Sun.
  for (const Record& r : records) EXPECT_NEAR(std::hypot(r.x + 1, r.y), 1.0, 0.1);
  const std::string clo = sample.file("K02A29A.clo");
  ASSERT_EQ(clo.substr(0, kCloHeader.size()), kCloHeader);
  EXPECT_EQ(kCloHeader.size(), 55u);
  std::istringstream lines(clo.substr(kCloHeader.size()));
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.size(), kCloRecordWidth) << line;
}

TEST(Run, SpanZeroWritesTheStartOnly) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29a\n0\n0.05\nn\n7\n");
  EXPECT_NE(run.out.find(announcement("0.05")), std::string::npos);
  const std::string xyz = sample.file("K02A29A.xyz");
  ASSERT_EQ(records_of(xyz).size(), 1u);
  EXPECT_EQ(xyz.substr(kXyzHeader.size(), 14), "   2458666.500");
  EXPECT_EQ(sample.file("K02A29A.clo"), kCloHeader);
}

TEST(Run, BackwardsRecordsEveryTwentySteps) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29a\n-10\n0.1\nn\n7\n");
  EXPECT_NE(run.out.find(announcement("0.1")), std::string::npos);
  const std::vector<Record> records = records_of(sample.file("K02A29A.xyz"));
  ASSERT_EQ(records.size(), 101u);
  for (std::size_t k = 0; k < records.size(); ++k)
    EXPECT_NEAR(records[k].jd, 2458666.5 - 36.525 * static_cast<double>(k), 0.0015) << k;
}

TEST(Run, SecondRunReplacesTheTrajectoryAndAddsToTheLog) {
  SampleFolder sample;
  const BinaryRun run = sample.run("k02a29a\n1\n0.05\nn\n5\n2\n0.1\nn\n7\n");
  EXPECT_EQ(count_of(run.out, " ...numerical integration going on"), 2);
  EXPECT_NE(run.out.find(announcement("0.1")), std::string::npos);
  EXPECT_EQ(records_of(sample.file("K02A29A.xyz")).size(), 21u);
  const std::string clo = sample.file("K02A29A.clo");
  EXPECT_EQ(count_of(clo, kCloHeader), 2);
  EXPECT_EQ(clo.substr(0, kCloHeader.size()), kCloHeader);
}

TEST(Run, ShortDesignationKeepsItsBlanksInTheFileNames) {
  SampleFolder sample;
  sample.run("00433\n1\n0.05\nn\n7\n");
  EXPECT_EQ(records_of(sample.file("00433  .xyz")).size(), 21u);
  EXPECT_EQ(sample.file("00433  .clo"), kCloHeader);
}

TEST(Run, FileThatCannotBeMadeMeansNoRunAndTheSpanAgain) {
  struct Case { const char* blocked; const char* message; };
  const Case cases[] = {
      {"K02A29A.xyz", " CANNOT CREATE THE TRAJECTORY FILE \"K02A29A.xyz\": Is a directory\n"},
      {"K02A29A.clo", " CANNOT OPEN THE CLOSE-APPROACH FILE \"K02A29A.clo\": Is a directory\n"},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    std::filesystem::create_directory(sample.folder / c.blocked);
    const BinaryRun run = sample.run("k02a29a\n1\n0.05\nn\n");
    const std::string after_answers =
        " ANIMATED PLOT (Y OR N, ANIMATION COULD TAKE SEVERAL MINUTES...) ?\n";
    const auto at = run.out.find(after_answers);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(at + after_answers.size()), c.message + kSpanQuestion) << c.blocked;
  }
  if (std::filesystem::exists("/dev/full")) {
    SampleFolder sample;
    std::filesystem::create_symlink("/dev/full", sample.folder / "K02A29A.clo");
    const BinaryRun run = sample.run("k02a29a\n1\n0.05\nn\n");
    EXPECT_NE(run.out.find(" CANNOT OPEN THE CLOSE-APPROACH FILE \"K02A29A.clo\": No space left on"
                           " device\n" + kSpanQuestion),
              std::string::npos)
        << run.out;
    EXPECT_EQ(count_of(run.out, "numerical integration"), 0);
  }
}

TEST(Run, BodyNearTwoPlanetsInOneStepKeepsItsOrbit) {
  // (3200) Phaethon, 999 years back: near one perihelion Mercury and Venus both take it into an
  // encounter integration in one step. Its line is taken from the real catalogue.
  const auto real = real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue ../shared/data/NEA.txt is absent";
  std::ifstream catalogue(real);
  std::string phaethon;
  for (std::string line; std::getline(catalogue, line);)
    if (line.rfind("03200  ", 0) == 0) phaethon = line;
  ASSERT_FALSE(phaethon.empty());
  TempFolder folder;
  write_file(folder / "nea.dat", phaethon + "\n");
  const BinaryRun run = run_zorvant2(folder.path(), "03200\n-999\n0.2\nn\n7\n");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find(announcement("0.2")), std::string::npos) << run.out;
  const std::vector<Record> records = records_of(read_file(folder / "03200  .xyz"));
  EXPECT_EQ(records.size(), 4996u);  // every 0.2 years from 0 to -999
  constexpr double kFarthest = 10.0;  // Earth-Sun distances: its aphelion is at 2.4 AU
  for (std::size_t k = 0; k < records.size(); ++k)
    ASSERT_LT(std::fabs(records[k].delta), kFarthest) << k;
}

TEST(Run, ElementsTypedByHandThatMakeNoOrbitStillEndTheRun) {
  // a = 1e308 gives states beyond every scale. (a = 0, which put the asteroid in the Sun, is now
  // refused at the hand entry: see Dialogue.HandEntryAcceptsTheLatestEpochAndRefusesANegativeAxis.)
  for (const char* a : {"1e308"}) {
    SampleFolder sample;
    const BinaryRun run = sample.run(std::string("1\n") + a +
                                     "\n0.5\n10\n20\n30\n40\n2451545\nzero\n20\n0.05\nn\n7\n");
    EXPECT_NE(run.out.find(announcement("0.05")), std::string::npos) << a;
    EXPECT_GE(records_of(sample.file("zero   .xyz")).size(), 1u) << a;
    EXPECT_EQ(sample.file("zero   .clo").substr(0, kCloHeader.size()), kCloHeader) << a;
  }
}

TEST(Run, ATrajectoryWithNoFinitePointSaysSoAndStillDrawsTheSunAndTheEarth) {
  if (!std::filesystem::exists("/dev/null")) GTEST_SKIP() << "no /dev/null here";
  SampleFolder sample;
  // Whatever the run writes is gone: the read-back finds no point at all.
  std::filesystem::create_symlink("/dev/null", sample.folder / "K02A29A.xyz");
  const BinaryRun run = sample.run("k02a29a\n1\n0.05\nn\n1\n7\n");
  EXPECT_EQ(count_of(run.out, " NOTHING TO DRAW: THE TRAJECTORY FILE HOLDS NO FINITE POINT\n"), 1)
      << run.out;
  EXPECT_TRUE(std::filesystem::exists(sample.folder / "K02A29A.bmp"));
}

}  // namespace
}  // namespace zorvant::testing
