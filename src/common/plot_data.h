#pragma once
// The plot data the trajectory read-back fills and every drawing reads.
#include <vector>

namespace zorvant {

constexpr int kPlotCapacity = 50000;  // points the read-back keeps at most

struct PlotData {
  std::vector<float> x, y, z;  // X, Y, Z of records 1, 2, ... in the Earth-centred turning frame
                               // (units of the Earth's distance from the Sun); npts entries each
  int npts = 0;                // number of records read
  float xymax = -999.0f;       // largest abs(X + 1) and abs(Y) over the records read
};

}  // namespace zorvant
