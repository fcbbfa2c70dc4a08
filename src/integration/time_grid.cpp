#include "integration/time_grid.h"

#include <cmath>

namespace zorvant {

TimeGrid time_grid(double span, double requested_output_step) {
  TimeGrid grid;
  grid.step = kShortSpanStep;
  if (std::fabs(span) > kShortSpanLimit) grid.step = kMiddleSpanStep;
  if (std::fabs(span) > kMiddleSpanLimit) grid.step = kLongSpanStep;
  const double h = grid.step;
  // The count of steps stays a double: a huge typed output step must not overflow an integer.
  const double q = requested_output_step / h;
  const double steps = q >= 0 ? std::floor(q + 0.5) : -std::floor(0.5 - q);
  grid.output_step = steps * h;
  // Not more than h (an output step that is not a number included) becomes two steps.
  if (!(grid.output_step > h)) grid.output_step = 2 * h;
  return grid;
}

}  // namespace zorvant
