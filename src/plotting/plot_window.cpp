#include <cmath>

#include "common/constants.h"
#include "plotting/plots.h"

namespace zorvant {

namespace {
constexpr float kTenths = 10.0f;  // the half-width is a whole number of tenths of the unit
// The extent used when the path has none (no finite point): the Sun and the Earth both show.
constexpr float kExtentWithoutPath = 1.0f;
}  // namespace

PlotWindow plotlim(float xymax) {
  if (!(xymax >= 0.0f) || !std::isfinite(xymax)) xymax = kExtentWithoutPath;
  PlotWindow window;
  window.half_width = (std::trunc(kTenths * xymax) + 1.0f) / kTenths;
  window.x_min = static_cast<float>(kSunX) - window.half_width;
  window.x_max = static_cast<float>(kSunX) + window.half_width;
  window.y_min = -window.half_width;
  window.y_max = window.half_width;
  window.x_first_label = std::trunc(window.x_min) + 0.0f;  // + 0 turns -0 into 0
  window.y_first_label = std::trunc(window.y_min) + 0.0f;
  return window;
}

}  // namespace zorvant
