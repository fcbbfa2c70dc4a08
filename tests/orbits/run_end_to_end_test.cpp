// Whole runs through the real binary: the files a run writes and what it says on the console.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbits/planets.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr std::size_t kRecordWidth = 70;     // columns of a trajectory record
constexpr std::size_t kCloRecordWidth = 51;  // columns of a close-approach record
const std::string kXyzHeader = " JD , X , Y , Z , DELTA\n";
const std::string kCloHeader = "   JDclose      Dmin/Rplan   Vp(K/s)    energy  Planet\n";
const std::string kSpanQuestion = " TIME SPAN TO PLOT (-1000 < T < 1000)?\n";

const std::string kListingTitle =
    " CLOSE APPROACHES WITHIN 2.1 HILL RADII (TIMES TT, LD: LUNAR DISTANCES)\n";
const std::string kNoApproaches = kListingTitle + " NONE\n";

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
                         announcement("0.05") + kNoApproaches +
                         " NO PLOT WINDOW: DISPLAY IS NOT SET\n"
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

// The console's listing after a run: its lines from the title on, up to the next line that is
// not part of it.
std::vector<std::string> listing_of(const std::string& out) {
  std::vector<std::string> lines;
  const auto at = out.find(kListingTitle);
  if (at == std::string::npos) return lines;
  std::istringstream in(out.substr(at + kListingTitle.size()));
  for (std::string line; std::getline(in, line) && line.rfind(" NO PLOT WINDOW", 0) != 0;)
    lines.push_back(line);
  return lines;
}

// One line of the listing, read back.
struct Listed {
  std::string date, time, planet;
  double jd = 0, km = 0, radii = 0, lunar = -1, speed = 0;
  bool collision = false;
};
Listed listed(const std::string& line) {
  Listed r;
  std::istringstream in(line);
  in >> r.date >> r.time >> r.jd >> r.planet >> r.km >> r.radii;
  if (r.planet == "Earth") in >> r.lunar;
  in >> r.speed;
  r.collision = line.ends_with(" COLLISION");
  return r;
}

// One record of a close-approach file, read back.
struct Logged {
  double jd = 0, radii = 0, speed = 0, energy = 0;
  int code = 0;
};
std::vector<Logged> logged_of(const std::string& clo) {
  std::vector<Logged> records;
  std::istringstream in(clo);
  for (std::string line; std::getline(in, line);) {
    if (line.size() != kCloRecordWidth) continue;
    Logged r;
    std::istringstream(line) >> r.jd >> r.radii >> r.speed >> r.energy >> r.code;
    records.push_back(r);
  }
  return records;
}

constexpr double kLunarDistanceKm = 384400.0;

TEST(Run, TheConsoleListsTheCloseApproachesOfTheRunAsTheLogHasThem) {
  // (99942) Apophis passes the Earth on 2029 April 13, within 6.5 Earth radii.
  SampleFolder sample;
  const BinaryRun run = sample.run("apophis\n10\n0.05\nn\n7\n");
  EXPECT_NE(run.out.find(announcement("0.05") + kListingTitle), std::string::npos) << run.out;
  const std::vector<std::string> lines = listing_of(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0], " DATE       TIME  JD           PLANET  DIST (KM)    RADII    LD   KM/S");
  const Listed r = listed(lines[1]);
  const std::vector<Logged> log = logged_of(sample.file("99942  .clo"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(r.date, "2029-04-13");
  EXPECT_EQ(r.planet, "Earth");
  EXPECT_EQ(log[0].code, 3);
  EXPECT_NEAR(r.jd, log[0].jd, 0.005);
  EXPECT_NEAR(r.radii, log[0].radii, 0.05);
  const double earth_radius_km = planet_row(3).radius_km;
  EXPECT_NEAR(r.km, r.radii * earth_radius_km, 0.005 * earth_radius_km);  // radii to 2 decimals
  EXPECT_NEAR(r.lunar, r.km / kLunarDistanceKm, 0.005);
  EXPECT_NEAR(r.speed, log[0].speed, 0.005);
  EXPECT_FALSE(r.collision);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Run, ACollisionIsMarkedInTheListingWithItsSpeedUncapped) {
  // The Earth's own elements at the planet table's epoch, 0.01 degrees ahead in mean anomaly
  // (about 40,000 km): the body falls onto the Earth within hours.
  SampleFolder sample;
  const BinaryRun run = sample.run(
      "1\n0.99998836\n0.016736826\n0.0001213\n27.6464539\n75.3942093\n215.0134486\n2451400.5\n"
      "impactor\n1\n0.05\nn\n7\n");
  const std::string collision = " IMMINENT COLLISION WITH PLANET  3\n PLEASE, EVACUATE THE PLANET\n";
  // The collision lines come during the run, the listing after it.
  EXPECT_NE(run.out.find(announcement("0.05") + collision + kListingTitle), std::string::npos)
      << run.out;
  const std::vector<std::string> lines = listing_of(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const Listed r = listed(lines[1]);
  const std::vector<Logged> log = logged_of(sample.file("impacto.clo"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(r.collision) << lines[1];
  EXPECT_EQ(r.date, "1999-08-10");
  EXPECT_LT(r.radii, 1.0);
  EXPECT_NEAR(r.jd, log[0].jd, 0.005);
  // The file caps the speed at 99.99 km/s; the listing shows the run's own value.
  if (log[0].speed < 99.99) EXPECT_NEAR(r.speed, log[0].speed, 0.005);
  else EXPECT_GE(r.speed, 99.99);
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
  // A link is not followed, even to a device (a full disk: FullDisk.ARunThatCannotWriteAHeader...).
  if (std::filesystem::exists("/dev/full")) {
    SampleFolder sample;
    std::filesystem::create_symlink("/dev/full", sample.folder / "K02A29A.clo");
    const BinaryRun run = sample.run("k02a29a\n1\n0.05\nn\n");
    EXPECT_NE(run.out.find(" CANNOT OPEN THE CLOSE-APPROACH FILE \"K02A29A.clo\": Is a symbolic"
                           " link\n" + kSpanQuestion),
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
  SampleFolder sample;
  // An asteroid 1e300 AU away: its one record is asterisks, and the read-back finds no point.
  const BinaryRun run =
      sample.run("1\n1e300\n0.5\n10\n20\n30\n40\n2451545\nfar\n1\n0.05\nn\n1\n7\n");
  EXPECT_EQ(count_of(run.out, " NOTHING TO DRAW: THE TRAJECTORY FILE HOLDS NO FINITE POINT\n"), 1)
      << run.out;
  EXPECT_TRUE(std::filesystem::exists(sample.folder / "far    .bmp"));
}

// An asteroid that leaves before the run's second record says when and why in one line (a
// collision has its own lines and the listing); one that leaves later shows it in its file and
// keeps the console of every run.
TEST(Run, AnAsteroidThatLeavesAtOnceSaysWhenAndWhy) {
  const std::string stars(56, '*');
  struct Case {
    const char* elements;  // a, e, i, node, peri, M as typed
    const char* said;      // the line after the announcement ("" for none)
    std::string first_record;
  };
  const Case cases[] = {
      {"1e300\n0.5\n10\n20\n30\n40",
       " THE ASTEROID LEFT THE RUN AT JD=  2451546.83: NO LONGER ON AN ELLIPSE\n",
       "   2451545.000" + stars},
      {"10000\n0\n0\n0\n0\n0",
       " THE ASTEROID LEFT THE RUN AT JD=  2451546.83: TOO FAR FROM THE SUN\n",
       "   2451545.000 -0.183322E+04 -0.100033E+05  0.111737E-05  0.101699E+05"},
      {"1\n0.9999\n10\n20\n30\n359.99",
       " THE ASTEROID LEFT THE RUN AT JD=  2451546.83: TOO NEAR THE SUN\n",
       "   2451545.000 -0.100420E+01  0.290138E-02 -0.642705E-03  0.100420E+01"},
      // From its aphelion into the Sun half a year later: ten records.
      {"1\n0.999\n10\n20\n30\n180", "",
       "   2451545.000 -0.228118E+01  0.156851E+01 -0.176506E+00  0.277401E+01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    SampleFolder sample;
    const BinaryRun run =
        sample.run(std::string("1\n") + c.elements + "\n2451545\nx\n20\n0.05\nn\n7\n");
    EXPECT_NE(run.out.find(announcement("0.05") + c.said + kListingTitle), std::string::npos)
        << run.out;
    const std::string xyz = sample.file("x      .xyz");
    EXPECT_EQ(xyz.substr(0, kXyzHeader.size() + kRecordWidth + 1),
              kXyzHeader + c.first_record + "\n");
    EXPECT_EQ(xyz.size() == kXyzHeader.size() + kRecordWidth + 1, *c.said != '\0') << xyz;
  }
}

}  // namespace
}  // namespace zorvant::testing
