#include "output/trajectory_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "common/console_output.h"
#include "common/constants.h"
#include "support/run_binary.h"

namespace zorvant {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

class TrajectoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { set_console_out(&console_); }
  void TearDown() override { set_console_out(nullptr); }
  std::ostringstream console_;
  TempFolder folder_;
};

TEST(TrajectoryRecord, FixedColumns) {
  EXPECT_EQ(trajectory_record(2451545.5, 12.3456, -0.0123, 0.0, 1.0),
            "   2451545.500  0.123456E+02 -0.123000E-01  0.000000E+00  0.100000E+01");
  // Values that are not numbers or need three exponent digits keep the 70 columns.
  EXPECT_EQ(trajectory_record(2451545.5, std::nan(""), 1e-120, -3e200, INFINITY),
            "   2451545.500           NaN  0.100000-119****************************");
}

TEST(TrajectoryRecord, ValuesTooLargeForTwoExponentDigitsAreAsterisksOverTheColumn) {
  const std::string stars(14, '*');
  struct Case {
    double value;
    std::string field;
  };
  const Case cases[] = {
      {0.999999e99, "  0.999999E+99"},   // the largest six digits with two exponent digits
      {0.9999995e99, stars},             // rounds to 0.100000+100
      {1e99, stars},
      {-1.74514e299, stars},
      {1.7976931348623157e308, stars},
      {INFINITY, stars},
      {-INFINITY, stars},
      {std::nan(""), "           NaN"},  // not a number: said so, as ever
      {1e-150, "  0.100000-149"},        // small ones keep their digits
  };
  for (const Case& c : cases) {
    const std::string record = trajectory_record(2451545.5, c.value, c.value, c.value, c.value);
    EXPECT_EQ(record, "   2451545.500" + c.field + c.field + c.field + c.field) << c.value;
  }
}

TEST(EarthFrame, EarthAtOriginSunAtMinusOneAndTurningWithTheEarth) {
  // The Earth a quarter turn along its orbit, at 2 AU so that the scaling shows.
  const Vec3 earth{0.0, 2.0, 0.0};
  const EarthFramePlace sun = earth_frame_place(earth, 2.0, Vec3{0.0, 0.0, 0.0});
  EXPECT_DOUBLE_EQ(sun.x, -1.0);
  EXPECT_DOUBLE_EQ(sun.y, 0.0);
  EXPECT_DOUBLE_EQ(sun.delta, 1.0);
  // A body ahead of the Earth in its motion (towards -x here) and above the ecliptic.
  const EarthFramePlace ahead = earth_frame_place(earth, 2.0, Vec3{-1.0, 2.0, 0.5});
  EXPECT_DOUBLE_EQ(ahead.x, 0.0);
  EXPECT_DOUBLE_EQ(ahead.y, 0.5);
  EXPECT_DOUBLE_EQ(ahead.z, 0.25);
  EXPECT_DOUBLE_EQ(ahead.delta, std::sqrt(0.5 * 0.5 + 0.25 * 0.25));
}

TEST_F(TrajectoryFileTest, CreateEmptiesWritesRecordsOfTheRunTime) {
  const auto name = (folder_ / "K02A29A.xyz").string();
  write_file(name, "left over from an earlier run\n");
  const double epoch = 2451545.5;
  TrajectoryFile file;
  ASSERT_TRUE(file.create(name));
  file.write_record(epoch + kDaysPerYear * 0.0, Vec3{1.0, 0.0, 0.0}, 1.0, Vec3{0.0, 0.0, 0.0});
  file.write_record(epoch + kDaysPerYear * -0.1, Vec3{1.0, 0.0, 0.0}, 1.0, Vec3{1.5, 0.0, 0.0});
  file.close();
  EXPECT_EQ(read_file(name),
            " JD , X , Y , Z , DELTA\n"
            "   2451545.500 -0.100000E+01  0.000000E+00  0.000000E+00  0.100000E+01\n"
            "   2451508.975  0.500000E+00  0.000000E+00  0.000000E+00  0.500000E+00\n");
  EXPECT_EQ(console_.str(), "");
}

TEST_F(TrajectoryFileTest, CreateThatFailsNamesTheFile) {
  const auto folder_name = (folder_ / "K02A29A.xyz").string();
  std::filesystem::create_directory(folder_name);
  TrajectoryFile file;
  EXPECT_FALSE(file.create(folder_name));
  EXPECT_EQ(console_.str(), " CANNOT CREATE THE TRAJECTORY FILE \"" + folder_name +
                                "\": Is a directory\n");
}

TEST_F(TrajectoryFileTest, FullDiskAtCreationIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TrajectoryFile file;
  EXPECT_FALSE(file.create("/dev/full"));
  EXPECT_EQ(console_.str(),
            " CANNOT CREATE THE TRAJECTORY FILE \"/dev/full\": No space left on device\n");
}

TEST_F(TrajectoryFileTest, WriteFailureIsReportedOnceAndTheFileKeepsWhatReachedIt) {
  const auto name = (folder_ / "K02A29A.xyz").string();
  constexpr rlim_t kFileSizeLimit = 1000;  // bytes: the header and a few records
  TrajectoryFile file;
  ASSERT_TRUE(file.create(name));
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = kFileSizeLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  for (int k = 0; k < 200; ++k) file.write_record(0.01 * k, Vec3{1, 0, 0}, 1.0, Vec3{0, 1, 0});
  file.close();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(console_.str(),
            " CANNOT WRITE THE TRAJECTORY FILE \"" + name + "\": File too large\n");
  PlotData plot;
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.npts, (1000 - 24) / 71);
}

TEST_F(TrajectoryFileTest, ReadBackAcrossLineEndsUntilTheEnd) {
  const auto name = (folder_ / "t.xyz").string();
  write_file(name,
             " JD , X , Y , Z , DELTA\n"
             "   2451545.500 -0.100000E+01  0.000000E+00  0.000000E+00  0.100000E+01\n"
             "   2451545.600  0.150000E+01\n"
             "\n"
             " -0.200000E+01  0.5 0.7   99 98\n"            // the two extra numbers are dropped
             "   2451545.700 -0.350000E+01  0.100000+001  0.000000E+00  0.1E+01\n"
             "   2451545.750 +0.25 1e400 0.494066-323 0\n"   // plus sign, beyond range, subnormal
             "   2451545.800  0.1 0.2\n");                  // incomplete at the end of the file
  PlotData plot;
  ASSERT_TRUE(read_trajectory(name, plot));
  ASSERT_EQ(plot.npts, 4);
  ASSERT_EQ(plot.x.size(), 4u);
  EXPECT_EQ(plot.x[3], 0.25f);
  EXPECT_EQ(plot.y[3], INFINITY);
  EXPECT_EQ(plot.z[3], 0.0f);
  EXPECT_EQ(plot.x[0], -1.0f);
  EXPECT_EQ(plot.x[1], 1.5f);
  EXPECT_EQ(plot.y[1], -2.0f);
  EXPECT_EQ(plot.z[1], 0.5f);
  EXPECT_EQ(plot.x[2], -3.5f);
  EXPECT_EQ(plot.y[2], 1.0f);
  EXPECT_EQ(plot.xymax, 2.5f);  // the point beyond range gives the window no extent
  EXPECT_EQ(plot.first_jd, 2451545.5);
  EXPECT_EQ(plot.last_jd, 2451545.75);  // of the last whole record
}

TEST_F(TrajectoryFileTest, ReadBackExtents) {
  const auto name = (folder_ / "t.xyz").string();
  write_file(name, std::string(kTrajectoryHeader) + "\n" +
                       trajectory_record(2451545.5, -1.0, 0.0, 0.0, 1.0) + "\n" +
                       trajectory_record(2451546.5, -1.0, 0.0, 0.3, 1.0) + "\n");
  PlotData plot;
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.npts, 2);
  EXPECT_EQ(plot.xymax, 0.0f);
  EXPECT_EQ(plot.first_jd, 2451545.5);
  EXPECT_EQ(plot.last_jd, 2451546.5);

  write_file(name, std::string(kTrajectoryHeader) + "\n" +
                       trajectory_record(2451545.5, -3.5, 2.0, 0.0, 1.0) + "\n" +
                       trajectory_record(2451546.5, 0.5, -0.25, 0.0, 1.0) + "\n");
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.xymax, 2.5f);  // abs(1 + X) of the first point beats every other value

  write_file(name, std::string(kTrajectoryHeader) + "\n");
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.npts, 0);
  EXPECT_EQ(plot.xymax, -999.0f);
  EXPECT_TRUE(std::isnan(plot.first_jd));
  EXPECT_TRUE(std::isnan(plot.last_jd));
}

TEST_F(TrajectoryFileTest, ReadBackStopsAtTheCapacityAndAtText) {
  const auto name = (folder_ / "t.xyz").string();
  std::string text = std::string(kTrajectoryHeader) + "\n";
  const std::string record = trajectory_record(2451545.5, 0.5, -0.25, 0.0, 1.0) + "\n";
  for (int k = 0; k < kPlotCapacity + 3; ++k) text += record;
  write_file(name, text);
  PlotData plot;
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.npts, kPlotCapacity);
  EXPECT_EQ(plot.x.size(), static_cast<std::size_t>(kPlotCapacity));
  EXPECT_EQ(plot.xymax, 1.5f);

  write_file(name, std::string(kTrajectoryHeader) + "\n" + record + "  garbage here\n" + record);
  ASSERT_TRUE(read_trajectory(name, plot));
  EXPECT_EQ(plot.npts, 1);
}

TEST_F(TrajectoryFileTest, ReadBackOfAMissingFileSaysSo) {
  PlotData plot;
  plot.npts = 7;
  EXPECT_FALSE(read_trajectory((folder_ / "none.xyz").string(), plot));
  EXPECT_EQ(plot.npts, 0);
  EXPECT_NE(console_.str().find("CANNOT READ THE TRAJECTORY FILE"), std::string::npos);
}

}  // namespace
}  // namespace zorvant
