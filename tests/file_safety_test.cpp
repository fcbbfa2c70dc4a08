// The files of a run stay where and what they should be: in the run's folder, whole after an
// interruption, never spliced by a second copy of the program, untouched by a run that does not start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace zorvant::testing
