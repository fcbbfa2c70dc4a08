#pragma once
// Made-up paths in the Earth-centred turning frame (units of the Earth's distance from the Sun) for
// the plot tests.
#include "common/plot_data.h"

namespace zorvant::testing {

// A straight path from (x1, y1) to (x2, y2) through points evenly spaced, with its extent.
PlotData straight_path(float x1, float y1, float x2, float y2, int points = 2);

}  // namespace zorvant::testing
