// Running out of memory ends the dialogue with one line and whole files, never with an uncaught
// exception or a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

// The binary in folder under an address-space limit of kilobytes, with input on standard input.
BinaryRun run_with_memory_limit(const TempFolder& folder, long kilobytes, const std::string& input) {
  TempFolder io;
  write_file(io / "input", input);
  const std::string out = (io / "out").string(), err = (io / "err").string();
  const int child = start_zorvant2(folder.path(), (io / "input").string(), out, err, "", {}, {},
                                   {{RLIMIT_AS, static_cast<rlim_t>(kilobytes) * 1024}});
  return wait_for_run(child, std::chrono::seconds(60), out, err, false);
}

constexpr int kNotLoaded = 127;  // the status of a child that the system's loader refused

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
    const BinaryRun run = run_with_memory_limit(folder, kilobytes, "apophis\n20\n0.05\nN\n7\n");
    if (run.exit_status == kNotLoaded) continue;
    if (run.exit_status == 1 && run.err == "zorvant2: out of memory; the program ends\n") {
      EXPECT_EQ(run.out.rfind(" ---------------------ZORVANT2---", 0), 0u) << run.out;
      ++out_of_memory;
    } else {
      EXPECT_EQ(run.exit_status, 0) << kilobytes << " KB\n" << run.err;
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
