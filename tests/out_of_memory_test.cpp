// Running out of memory ends the dialogue with one line and whole files, never with an uncaught
// exception or a signal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

struct LimitedRun {
  int status = -1;
  std::string out, err;
};

// The binary in folder under an address-space limit of kilobytes (the shell's ulimit -v), with
// input on standard input.
LimitedRun run_with_memory_limit(const TempFolder& folder, long kilobytes, const std::string& input) {
  write_file(folder / "input", input);
  const std::string command = "cd '" + folder.path().string() + "' && (ulimit -v " +
                              std::to_string(kilobytes) + " && exec '" ZORVANT2_BINARY
                              "' <input >out 2>err); echo $? >status";
  EXPECT_EQ(std::system(command.c_str()), 0);
  LimitedRun run;
  run.status = std::stoi(read_file(folder / "status"));
  run.out = read_file(folder / "out");
  run.err = read_file(folder / "err");
  return run;
}

constexpr int kNotLoaded = 127;  // the shell's status when the system's loader refused

bool ends_on_whole_line(const std::string& text) { return text.empty() || text.back() == '\n'; }

TEST(OutOfMemory, TheDialogueEndsWithOneLineAndWholeFiles) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
  const auto real = real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue is absent";
  TempFolder folder;
  std::filesystem::copy_file(real, folder / "nea.dat");
  // Limits from where the program cannot even be loaded to where it runs through: somewhere in
  // between the catalogue search or the run runs out.
  int out_of_memory = 0;
  for (long kilobytes = 12000; kilobytes <= 40000; kilobytes += 500) {
    const LimitedRun run = run_with_memory_limit(folder, kilobytes, "apophis\n20\n0.05\nN\n7\n");
    if (run.status == kNotLoaded) continue;
    if (run.status == 1 && run.err == "zorvant2: out of memory; the program ends\n") {
      EXPECT_EQ(run.out.rfind(" ---------------------ZORVANT2---", 0), 0u) << run.out;
      ++out_of_memory;
    } else {
      EXPECT_EQ(run.status, 0) << kilobytes << " KB\n" << run.err;
    }
    for (const char* name : {"99942  .xyz", "99942  .clo"}) {
      if (std::filesystem::exists(folder / name)) {
        EXPECT_TRUE(ends_on_whole_line(read_file(folder / name))) << name << " at " << kilobytes;
      }
    }
  }
  EXPECT_GT(out_of_memory, 0) << "no limit ran the program out of memory";
}

}  // namespace
}  // namespace zorvant::testing
