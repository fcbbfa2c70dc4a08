// The files of a run stay where and what they should be: in the run's folder, whole after an
// interruption, never spliced by a second copy of the program, untouched by a run that does not start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/background_run.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

// Elements by hand (a near-circular orbit at 1.1 AU), named by the given answer to "NAME?".
std::string hand_entry(const std::string& name_answer) {
  return "1\n1.1\n0.05\n3\n40\n50\n60\n2451545\n" + name_answer + "\n";
}

TEST(FileSafety, PlotExportsOfAHandTypedNameStayInTheFolder) {
  TempFolder parent;
  const std::filesystem::path folder = parent / "run";
  std::filesystem::create_directory(folder);
  // The run, then the plot saved as BMP, PDF and PostScript, and the zoom as BMP.
  const BinaryRun run =
      run_zorvant2(folder, hand_entry("'../x'") + "1\n0.1\nn\n1\n2\n3\n4\n1\n7\n");
  EXPECT_EQ(run.exit_status, 0);
  for (const char* name : {".._x   .xyz", ".._x   .clo", ".._x   .bmp", ".._x   .pdf",
                           ".._x   .ps", ".._x   _1.bmp"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  for (const auto& entry : std::filesystem::directory_iterator(parent.path()))
    EXPECT_EQ(entry.path().filename(), "run") << "written outside the folder: " << entry.path();
}

constexpr std::size_t kRecordLength = 71;  // a trajectory record and its newline, bytes
const std::string kApophisLongRun = "99942\n999\n0.04\nn\n7\n";  // many Earth approaches

// The Julian Day of a close-approach record (its first 14 columns).
double record_jd(const std::string& line) { return std::stod(line.substr(0, 14)); }

// The run started in the background, stopped by the signal once its trajectory has grown.
struct InterruptedRun {
  std::string out, xyz, clo;
  int status = -1;
  bool stopped_during_the_run = false;
};

InterruptedRun interrupt(const std::filesystem::path& folder, int signal_number) {
  BackgroundRun run(folder, kApophisLongRun, false);
  const std::filesystem::path xyz = folder / "99942  .xyz";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  InterruptedRun result;
  while (!run.ended() && std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (std::filesystem::file_size(xyz, error) >= 64 * 1024 && !error) {
      result.stopped_during_the_run = run.send(signal_number);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  result.status = run.wait();
  result.out = run.out();
  result.xyz = read_file(xyz);
  result.clo = read_file(folder / "99942  .clo");
  return result;
}

TEST(FileSafety, AnInterruptedRunKeepsWholeRecordsAndEveryApproachLoggedBeforeIt) {
  SampleFolder whole;
  whole.run(kApophisLongRun);
  const std::vector<std::string> all_approaches = lines_of(whole.file("99942  .clo"));
  ASSERT_GT(all_approaches.size(), 10u);

  struct Case {
    int signal_number;
    int status;  // -1: ended by the signal itself
  };
  for (const Case c : {Case{SIGINT, 128 + SIGINT}, Case{SIGTERM, 128 + SIGTERM},
                       Case{SIGHUP, 128 + SIGHUP}, Case{SIGKILL, -1}}) {
    SCOPED_TRACE(strsignal(c.signal_number));
    SampleFolder sample;
    const InterruptedRun run = interrupt(sample.folder.path(), c.signal_number);
    if (!run.stopped_during_the_run) GTEST_SKIP() << "the run ended before it could be stopped";
    EXPECT_EQ(run.status, c.status) << run.out;
    // The trajectory ends on a whole record, after fewer records than the whole run has.
    ASSERT_GT(run.xyz.size(), 0u);
    EXPECT_EQ(run.xyz.back(), '\n');
    const std::vector<std::string> records = lines_of(run.xyz);
    for (std::size_t k = 1; k < records.size(); ++k)
      ASSERT_EQ(records[k].size() + 1, kRecordLength) << "record " << k;
    EXPECT_LT(run.xyz.size(), whole.file("99942  .xyz").size());
    // The close-approach file is the start of the whole run's, and it holds at least every
    // approach up to the last trajectory record.
    const std::vector<std::string> approaches = lines_of(run.clo);
    ASSERT_LE(approaches.size(), all_approaches.size());
    for (std::size_t k = 0; k < approaches.size(); ++k) EXPECT_EQ(approaches[k], all_approaches[k]);
    const double last_jd = std::stod(records.back().substr(0, 14));
    for (std::size_t k = 1; k < all_approaches.size(); ++k) {
      if (record_jd(all_approaches[k]) <= last_jd) {
        EXPECT_LT(k, approaches.size()) << all_approaches[k];
      }
    }
    if (c.signal_number != SIGKILL) {
      EXPECT_EQ(count_of(run.out, " RUN STOPPED BY "), 1) << run.out;
      EXPECT_EQ(run.out.find(" CHOOSE AN OPTION"), std::string::npos);
    }
  }
}

TEST(FileSafety, ASecondCopyOnTheSameAsteroidLeavesTheFilesOfTheFirstAlone) {
  SampleFolder sample;
  sample.run("99942\n1\n0.1\nn\n7\n");
  const std::string xyz_before = sample.file("99942  .xyz");
  const std::string clo_before = sample.file("99942  .clo");
  for (const char* locked : {"99942  .xyz", "99942  .clo"}) {
    SCOPED_TRACE(locked);
    // The first copy's lock, held for the whole of its run.
    const int fd = open((sample.folder / locked).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const BinaryRun second = sample.run("99942\n1\n0.1\nn\n");
    close(fd);
    EXPECT_EQ(count_of(second.out, "IS IN USE BY ANOTHER RUN"), 1) << second.out;
    EXPECT_EQ(count_of(second.out, " TIME SPAN TO PLOT"), 2) << second.out;
    EXPECT_EQ(count_of(second.out, "numerical integration going on"), 0) << second.out;
    EXPECT_EQ(sample.file("99942  .xyz"), xyz_before);
    EXPECT_EQ(sample.file("99942  .clo"), clo_before);
  }
}

TEST(FileSafety, ARunThatDoesNotStartChangesNoFile) {
  SampleFolder sample;
  sample.run("99942\n1\n0.1\nn\n7\n");
  const std::string xyz_before = sample.file("99942  .xyz");
  std::filesystem::remove(sample.folder / "99942  .clo");
  std::filesystem::create_directory(sample.folder / "99942  .clo");
  const BinaryRun run = sample.run("99942\n1\n0.1\nn\n");
  EXPECT_EQ(count_of(run.out, "CANNOT OPEN THE CLOSE-APPROACH FILE"), 1) << run.out;
  EXPECT_EQ(sample.file("99942  .xyz"), xyz_before);
  // No trajectory file is left behind by a run that could not start either.
  std::filesystem::remove(sample.folder / "99942  .xyz");
  sample.run("99942\n1\n0.1\nn\n");
  EXPECT_FALSE(std::filesystem::exists(sample.folder / "99942  .xyz"));
}

// A .xyz or .clo that is a symbolic link, a FIFO or a device is no file of the folder's: the run
// refuses it in one line naming it, without waiting, and writes nothing anywhere, through the link
// or beside it.
TEST(FileSafety, RunFilesThatAreNotRegularFilesOfTheFolderAreRefused) {
  namespace fs = std::filesystem;
  const std::string kept = "a file of the user's, outside the folder\n";
  // Each maker makes the file at `at`, a link pointing to `outside` where it has one; false when
  // this system cannot make it.
  const auto link_to_a_file = [&](const fs::path& at, const fs::path& outside) {
    write_file(outside, kept);
    fs::create_symlink(outside, at);
    return true;
  };
  const auto link_to_nothing = [](const fs::path& at, const fs::path& outside) {
    fs::create_symlink(outside, at);
    return true;
  };
  const auto link_to_dev_null = [](const fs::path& at, const fs::path&) {
    fs::create_symlink("/dev/null", at);
    return true;
  };
  const auto fifo = [](const fs::path& at, const fs::path&) {
    return mkfifo(at.c_str(), 0600) == 0;
  };
  const auto null_device = [](const fs::path& at, const fs::path&) {  // /dev/null made again
    struct stat dev_null {};
    return stat("/dev/null", &dev_null) == 0 &&
           mknod(at.c_str(), S_IFCHR | 0666, dev_null.st_rdev) == 0;
  };
  struct Case {
    const char* name;  // the run file made so
    std::function<bool(const fs::path&, const fs::path&)> make;
    const char* reason;  // the reason its console line gives
  };
  const std::string xyz = " CANNOT CREATE THE TRAJECTORY FILE \"K02A29A.xyz\": ";
  const std::string clo = " CANNOT OPEN THE CLOSE-APPROACH FILE \"K02A29A.clo\": ";
  const Case cases[] = {
      {"K02A29A.xyz", link_to_a_file, "Is a symbolic link"},
      {"K02A29A.clo", link_to_a_file, "Is a symbolic link"},
      {"K02A29A.xyz", link_to_nothing, "Is a symbolic link"},
      {"K02A29A.clo", link_to_nothing, "Is a symbolic link"},
      {"K02A29A.xyz", link_to_dev_null, "Is a symbolic link"},
      {"K02A29A.xyz", fifo, "Not a regular file"},
      {"K02A29A.clo", fifo, "Not a regular file"},
      {"K02A29A.xyz", null_device, "Not a regular file"},
  };
  for (const Case& c : cases) {
    TempFolder outside;
    SampleFolder sample;
    const fs::path target = outside / "target";
    if (!c.make(sample.folder / c.name, target)) continue;  // no FIFO or device can be made here
    const bool had_target = fs::exists(target);
    const fs::file_type type = fs::symlink_status(sample.folder / c.name).type();
    SCOPED_TRACE(std::string(c.name) + ": " + c.reason);
    const BinaryRun run = run_zorvant2(sample.folder.path(), "k02a29a\n1\n0.05\nn\n",
                                       std::chrono::seconds(30));
    EXPECT_FALSE(run.timed_out) << run.out;
    EXPECT_EQ(run.exit_status, 0);
    // The last answer, the one line, the span's question again (and the end of the input).
    const std::string said = (std::string(c.name).ends_with(".xyz") ? xyz : clo) + c.reason + "\n";
    EXPECT_TRUE(run.out.ends_with(
        " ANIMATED PLOT (Y OR N, ANIMATION COULD TAKE SEVERAL MINUTES...) ?\n" + said +
        " TIME SPAN TO PLOT (-1000 < T < 1000)?\n"))
        << run.out;
    // Nothing was written through the link, nor beside it, and the file is as it was.
    EXPECT_EQ(fs::exists(target), had_target);
    if (had_target) {
      EXPECT_EQ(read_file(target), kept);
    }
    EXPECT_EQ(fs::symlink_status(sample.folder / c.name).type(), type);
    const std::set<fs::path> left = {sample.folder / "nea.dat", sample.folder / c.name};
    for (const auto& entry : fs::directory_iterator(sample.folder.path()))
      EXPECT_TRUE(left.contains(entry.path())) << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace zorvant::testing
