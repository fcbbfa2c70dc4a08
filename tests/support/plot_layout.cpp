#include "support/plot_layout.h"

#include "kit/page_geometry.h"

namespace zorvant::testing {
namespace {

constexpr double kAxisLeft = 400.0, kAxisBottom = 1840.0, kAxisLength = 1700.0;  // points
// Title line 3: its letters of 26 points centred 1.7 heights above the frame's top (1840 - 1700)
// for line 4 and 1.6 heights higher still.
constexpr double kSpanLineTop = 41.0, kSpanLineBottom = 67.0;  // points from the page's top

}  // namespace

int FramePixels::px(double x) const {
  return static_cast<int>(offset_x + (kAxisLeft + (x - x_lower) / (x_upper - x_lower) * kAxisLength) * scale);
}

int FramePixels::py(double y) const {
  return static_cast<int>(offset_y + (kAxisBottom - (y - y_lower) / (y_upper - y_lower) * kAxisLength) * scale);
}

FramePixels frame_pixels(const Image& image, double x_lower, double x_upper, double y_lower,
                         double y_upper) {
  const kit::PageGeometry page = kit::fit_page(image.width, image.height);
  return {page.scale, page.offset_x, page.offset_y, x_lower, x_upper, y_lower, y_upper};
}

int span_line_white_pixels(const Image& image) {
  const kit::PageGeometry page = kit::fit_page(image.width, image.height);
  int count = 0;
  for (int y = static_cast<int>(page.offset_y + kSpanLineTop * page.scale);
       y < static_cast<int>(page.offset_y + kSpanLineBottom * page.scale); ++y)
    for (int x = static_cast<int>(page.offset_x + kAxisLeft * page.scale);
         x < static_cast<int>(page.offset_x + (kAxisLeft + kAxisLength) * page.scale); ++x)
      count += is_white(image.at(x, y)) ? 1 : 0;
  return count;
}

bool green_disc_at(const Image& image, int x, int y, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return false;
        if (!is_green(image.at(px, py))) return false;
      }
  return true;
}

}  // namespace zorvant::testing
