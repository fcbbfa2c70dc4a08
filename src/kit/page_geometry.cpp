#include "kit/page_geometry.h"

#include <algorithm>

namespace zorvant::kit {

double PageGeometry::device_fraction_x(double page_x) const {
  return (offset_x + page_x * scale) / device_width;
}

double PageGeometry::device_fraction_y(double page_y) const {
  return 1.0 - (offset_y + page_y * scale) / device_height;
}

PageGeometry fit_page(double width, double height) {
  PageGeometry page;
  page.device_width = width;
  page.device_height = height;
  page.scale = std::min(width / kPageWidth, height / kPageHeight);
  page.offset_x = 0.5 * (width - kPageWidth * page.scale);
  page.offset_y = 0.5 * (height - kPageHeight * page.scale);
  return page;
}

}  // namespace zorvant::kit
