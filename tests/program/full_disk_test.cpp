// A run on a full disk (a small tmpfs that fills up) or under a file-size limit: the program says so
// once on the console and goes on, the files end on whole lines, what the close-approach file held
// before is still there, and a run that cannot start changes no file.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/background_run.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr const char* kDiskSize = "size=64k";  // holds the catalogue and a short run, not a long one

// A tmpfs mounted on a folder of its own for the test's lifetime; mounted() is false when the
// system refuses (not root, or no permission in a container).
class SmallDisk {
 public:
  SmallDisk() : path_(base_ / "disk") {
    std::filesystem::create_directory(path_);
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, kDiskSize) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  TempFolder base_;
  std::filesystem::path path_;
  bool mounted_ = false;
};


TEST(FullDisk, WriteFailureIsReportedOnceAndTheCloseApproachFileKeepsItsPast) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
  std::filesystem::copy_file(sample_catalogue(), disk.path() / "nea.dat");

  // A short run that fits: Apophis over 20 years logs its 2029 approach.
  const BinaryRun first = run_zorvant2(disk.path(), "99942\n20\n0.05\nn\n7\n");
  ASSERT_EQ(first.exit_status, 0);
  const std::string clo_before = read_file(disk.path() / "99942  .clo");
  ASSERT_NE(clo_before.find("    3\n"), std::string::npos) << clo_before;
  std::filesystem::remove(disk.path() / "99942  .xyz");

  // A long run whose trajectory cannot fit, then exports that cannot fit either.
  const BinaryRun second = run_zorvant2(disk.path(), "99942\n999\n0.04\nn\n1\n2\n3\n7\n");
  EXPECT_FALSE(second.timed_out);
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(count_of(second.out, "CANNOT WRITE THE TRAJECTORY FILE \"99942  .xyz\""), 1)
      << second.out;
  EXPECT_NE(second.out.find(" CHOOSE AN OPTION\n"), std::string::npos) << second.out;

  // The trajectory file ends with its last whole record.
  const std::string xyz = read_file(disk.path() / "99942  .xyz");
  ASSERT_GT(xyz.size(), 0u);
  EXPECT_EQ(xyz.back(), '\n');
  EXPECT_EQ((xyz.size() - std::string(" JD , X , Y , Z , DELTA\n").size()) % 71, 0u) << xyz.size();

  const std::string clo_after = read_file(disk.path() / "99942  .clo");
  EXPECT_EQ(clo_after.substr(0, clo_before.size()), clo_before);

  // What the exports could not write is said, and not left behind as if it had been written.
  for (const char* name : {"99942  .bmp", "99942  .pdf", "99942  .ps"}) {
    EXPECT_EQ(count_of(second.out, std::string(" CANNOT WRITE THE PLOT FILE ") + name + "\n"), 1)
        << second.out;
    EXPECT_FALSE(std::filesystem::exists(disk.path() / name)) << name;
  }
}

// Fills the disk of folder to its last byte with a file of its own.
void fill_up(const std::filesystem::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  std::setvbuf(filler, nullptr, _IONBF, 0);  // each byte reaches the disk or fails at once
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  while (std::fputc('x', filler) != EOF) {
  }
  std::fclose(filler);
}

TEST(FullDisk, ARunThatCannotWriteAHeaderChangesNoFile) {
  struct Case {
    std::string clo_before;  // the .clo before the runs ("" when there is none)
    const char* said;        // the console line of each refused run
  };
  const Case cases[] = {
      // The .clo takes its header in the room its last block has, the new .xyz gets no block.
      {"   JDclose      Dmin/Rplan   Vp(K/s)    energy  Planet\n",
       " CANNOT CREATE THE TRAJECTORY FILE \"99942  .xyz\": No space left on device\n"},
      // No .clo: the one made for the run gets no block for its header.
      {"", " CANNOT OPEN THE CLOSE-APPROACH FILE \"99942  .clo\": No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
    std::filesystem::copy_file(sample_catalogue(), disk.path() / "nea.dat");
    if (!c.clo_before.empty()) write_file(disk.path() / "99942  .clo", c.clo_before);
    fill_up(disk.path());
    // Two runs asked for, both refused.
    const BinaryRun run = run_zorvant2(disk.path(), "99942\n1\n0.1\nn\n2\n0.1\nn\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(count_of(run.out, c.said), 2) << run.out;
    EXPECT_EQ(count_of(run.out, "numerical integration going on"), 0) << run.out;
    EXPECT_FALSE(std::filesystem::exists(disk.path() / "99942  .xyz"));
    if (c.clo_before.empty()) {
      EXPECT_FALSE(std::filesystem::exists(disk.path() / "99942  .clo"));
    } else {
      EXPECT_EQ(read_file(disk.path() / "99942  .clo"), c.clo_before);
    }
  }
}

// The soft file-size limit of the process (ulimit -f) set to bytes while the object lives; what
// is started meanwhile keeps it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::fflush(nullptr);  // nothing of this process is written under the limit
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
  bool set() const { return set_; }

 private:
  rlimit before_{};
  bool set_ = false;
};

TEST(FullDisk, AFileSizeLimitIsAWriteFailureReportedOnceOnWholeRecords) {
  constexpr rlim_t kLimit = 100000;  // bytes: the first block of records, not the whole run
  SampleFolder sample;
  std::unique_ptr<BackgroundRun> run;
  {
    const FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.set());
    run = std::make_unique<BackgroundRun>(sample.folder.path(), "99942\n999\n0.04\nn\n7\n",
                                          false);
  }
  const int status = run->wait(std::chrono::seconds(120));  // -1: killed, by SIGXFSZ say
  const std::string out = run->out();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(count_of(out, " CANNOT WRITE THE TRAJECTORY FILE \"99942  .xyz\": File too large\n"), 1)
      << out;
  EXPECT_EQ(count_of(out, "CANNOT WRITE"), 1) << out;
  EXPECT_NE(out.find(" CHOOSE AN OPTION\n"), std::string::npos) << out;
  // The trajectory ends on its last whole record within the limit.
  const std::string xyz = sample.file("99942  .xyz");
  const std::size_t header = std::string(" JD , X , Y , Z , DELTA\n").size();
  ASSERT_GT(xyz.size(), header);
  EXPECT_LE(xyz.size(), kLimit);
  EXPECT_EQ(xyz.back(), '\n');
  EXPECT_EQ((xyz.size() - header) % 71, 0u) << xyz.size();
  const std::string clo = sample.file("99942  .clo");
  ASSERT_FALSE(clo.empty());
  EXPECT_EQ(clo.back(), '\n');
}

}  // namespace
}  // namespace zorvant::testing
