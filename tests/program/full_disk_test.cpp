// A run on a full disk: a small tmpfs fills up while the trajectory is written. The program says so
// once on the console and goes on; what the close-approach file held before is still there.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace zorvant::testing
