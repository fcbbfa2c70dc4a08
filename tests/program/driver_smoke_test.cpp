#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

TEST(Binary, EndsWithStatusZeroOnEmptyInput) {
  TempFolder folder;
  const BinaryRun run = run_zorvant2(folder.path(), "", std::chrono::seconds(30));
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
}  // namespace zorvant::testing
