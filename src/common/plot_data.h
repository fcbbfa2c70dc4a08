#pragma once
// The plot data the trajectory read-back fills and every drawing reads.
#include <limits>
#include <string>
#include <vector>

namespace zorvant {

constexpr int kPlotCapacity = 50000;  // points the read-back keeps at most

struct PlotData {
  std::vector<float> x, y, z;  // X, Y, Z of records 1, 2, ... in the Earth-centred turning frame
                               // (units of the Earth's distance from the Sun); npts entries each
  int npts = 0;                // number of records read
  float xymax = -999.0f;       // largest abs(X + 1) and abs(Y) over the records read
  // Julian Days of the first and of the last record read; not a number when none was read.
  double first_jd = std::numeric_limits<double>::quiet_NaN();
  double last_jd = std::numeric_limits<double>::quiet_NaN();
  // The title line above the asteroid's name: what span and step the points show ("" for none).
  std::string span_title;
  // What model the points follow, for the page's header ("" for the design's model).
  std::string model_title;
};

}  // namespace zorvant
