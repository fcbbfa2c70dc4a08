#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/console_output.h"
#include "dialogue/asteroid_question.h"
#include "dialogue/console_input.h"

namespace zorvant {
namespace {

// Elements typed after a catalogue asteroid keep nothing of its mean motion: a is as typed.
TEST(HandEntry, ElementsTypedAfterACatalogueAsteroidHaveNoMeanMotion) {
  Astelem asteroid;
  asteroid.mean_motion_deg_per_day = 0.55973997;  // left by the asteroid before
  std::istringstream in("1.5\n0.2\n3\n40\n50\n60\n2458600.5\nTyped\n");
  std::ostringstream out;
  set_console_in(&in);
  set_console_out(&out);
  enter_elements_by_hand(asteroid);
  set_console_in(nullptr);
  set_console_out(nullptr);
  EXPECT_EQ(asteroid.a, 1.5);
  EXPECT_EQ(asteroid.epoch, 2458600.5);
  EXPECT_TRUE(std::isnan(asteroid.mean_motion_deg_per_day));
}

}  // namespace
}  // namespace zorvant
