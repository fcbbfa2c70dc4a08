#pragma once
// Where the plots put things on the kit's page, for tests that look at the pictures: the pixel of
// a point of the axis system, the band of the title line above the name, the disc at a point.
#include "support/images.h"

namespace zorvant::testing {

// The pixels of user coordinates of the square axis system (lower left corner at (400, 1840),
// sides of 1700 page points) with the given limits, on a picture of the whole page.
struct FramePixels {
  double scale = 0, offset_x = 0, offset_y = 0;  // pixels per point, pixels
  double x_lower = 0, x_upper = 1, y_lower = 0, y_upper = 1;
  int px(double x) const;
  int py(double y) const;
};
FramePixels frame_pixels(const Image& image, double x_lower, double x_upper, double y_lower,
                         double y_upper);

// White pixels in the band of title line 3, the line above the name, over the frame's width.
int span_line_white_pixels(const Image& image);

// Whether every pixel within radius pixels of (x, y) is green: a disc, which no line fills.
bool green_disc_at(const Image& image, int x, int y, int radius);

}  // namespace zorvant::testing
