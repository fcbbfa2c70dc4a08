#include "integration/time_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvant {
namespace {

TEST(TimeGrid, StepBySpanAndWholeOutputSteps) {
  struct Case { double span, requested, step, output_step; };
  const Case cases[] = {
      {100.0, 0.003, 0.005, 2 * 0.005},    // one step is not more than h: two
      {100.0, 0.05, 0.005, 10 * 0.005},
      {100.5, 0.05, 0.01, 5 * 0.01},
      {500.0, 0.05, 0.01, 5 * 0.01},
      {500.01, 0.05, 0.02, 3 * 0.02},      // 2.5 steps: halves away from zero
      {-999.0, 0.04, 0.02, 2 * 0.02},
      {20.0, 0.013, 0.005, 3 * 0.005},
      {20.0, 0.012, 0.005, 2 * 0.005},
      {20.0, 0.0125, 0.005, 3 * 0.005},    // 2.5 steps: halves away from zero
      {20.0, 0.0, 0.005, 2 * 0.005},
      {20.0, -0.3, 0.005, 2 * 0.005},
      {-10.0, 0.1, 0.005, 20 * 0.005},
      {0.0, 0.05, 0.005, 10 * 0.005},
      {20.0, 1e300, 0.005, std::floor(1e300 / 0.005 + 0.5) * 0.005},
      {20.0, std::nan(""), 0.005, 2 * 0.005},
  };
  for (const auto& c : cases) {
    const TimeGrid grid = time_grid(c.span, c.requested);
    EXPECT_EQ(grid.step, c.step) << c.span << " " << c.requested;
    EXPECT_EQ(grid.output_step, c.output_step) << c.span << " " << c.requested;
  }
}

}  // namespace
}  // namespace zorvant
