// The table read at a Julian Day plus a part of a day keeps the moment to the part's precision, also
// deep into a long table: the precise integrator's step control sees any jitter of the bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ephemeris/solar_system_table.h"

namespace zorvant::ephemeris {
namespace {

// The 8th difference of the Earth's x at moments spaced by step days from jd + start, AU: for a
// smooth path far below a micrometre, for a jittering one some 100 times the jitter.
double eighth_difference(const SolarSystemTable& table, double jd, double start, double step) {
  double x[9];
  for (int k = 0; k < 9; ++k) {
    BodyStates states;
    table.states(jd, start + k * step, states);
    x[k] = states.position[static_cast<std::size_t>(Body::earth)].x;
  }
  for (int order = 0; order < 8; ++order)
    for (int k = 0; k < 8 - order; ++k) x[k] = x[k + 1] - x[k];
  return x[0];
}

TEST(TableTime, APartOfADayIsKeptDeepIntoALongTable) {
  constexpr double kEpoch = 2458666.5;
  std::string problem;
  const auto table = SolarSystemTable::build(kEpoch - 999.0 * 365.25, kEpoch, &problem);
  if (!table) GTEST_SKIP() << problem;
  // Near the end of the table, 22,800 segments from its start.
  for (double step : {1e-3, 1e-6}) {
    EXPECT_LT(std::fabs(eighth_difference(*table, kEpoch - 20.0, 0.123, step)), 1e-14) << step;
  }
  // The same moment as one sum: equal to the rounding of that sum (4.7e-10 days of the motion).
  BodyStates split, whole;
  table->states(kEpoch - 20.0, 0.123, split);
  table->states(kEpoch - 20.0 + 0.123, whole);
  const auto earth = static_cast<std::size_t>(Body::earth);
  EXPECT_NEAR(split.position[earth].x, whole.position[earth].x, 1e-11);
  EXPECT_NEAR(split.velocity[earth].y, whole.velocity[earth].y, 1e-13);
}

}  // namespace
}  // namespace zorvant::ephemeris
