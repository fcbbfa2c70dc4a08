#include "support/sample_paths.h"

#include <algorithm>
#include <cmath>

namespace zorvant::testing {

PlotData straight_path(float x1, float y1, float x2, float y2, int points) {
  PlotData plot;
  for (int i = 0; i < points; ++i) {
    const float t = points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 0.0f;
    plot.x.push_back(x1 + t * (x2 - x1));
    plot.y.push_back(y1 + t * (y2 - y1));
    plot.z.push_back(0.0f);
  }
  plot.npts = points;
  plot.xymax = 0.0f;
  for (int i = 0; i < points; ++i)
    plot.xymax = std::max({plot.xymax, std::fabs(plot.x[i] + 1.0f), std::fabs(plot.y[i])});
  return plot;
}

}  // namespace zorvant::testing
