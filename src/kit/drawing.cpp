#include "kit/drawing.h"

#include <plplot/plplot.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/kit_state.h"

namespace zorvant::kit {

using kit::FrameItem;
using detail::state;

namespace {

constexpr int kCircleVertices = 72;   // corners of the polygon that draws a circle
constexpr int kLineStyles = 8;        // PLplot's line styles 1 to 8 are the kit's 0 to 7

}  // namespace

void color(const std::string& colour_name) {
  int index = -1;
  if (colour_name == "WHITE") index = detail::kForeground;
  else if (colour_name == "YELLOW") index = detail::kYellow;
  else if (colour_name == "BLUE") index = detail::kBlue;
  else if (colour_name == "GREEN") index = detail::kGreen;
  else if (colour_name == "RED") index = detail::kRed;
  else if (colour_name == "ORANGE") index = detail::kOrange;
  else if (colour_name == "CYAN") index = detail::kCyan;
  else if (colour_name == "MAGENTA") index = detail::kMagenta;
  else if (colour_name == "BROWN") index = detail::kBrown;
  else if (colour_name == "GREY") index = detail::kGrey;
  else if (colour_name == "PURPLE") index = detail::kPurple;
  else if (colour_name == "OLIVE") index = detail::kOlive;
  if (index < 0) return;
  state().colour = index;
  detail::set_colour(index);
}

void hsymbl(int points) {
  if (points > 0) state().symbol_height = points;
}

void lintyp(int style) {
  if (style < 0 || style >= kLineStyles) return;
  state().line_style = style;
  if (detail::can_draw()) pllsty(style + 1);
}

void rlsymb(int symbol, float x, float y) {
  auto& kit = state();
  if (!kit.in_axes || !detail::can_draw() || (symbol != kOpenCircle && symbol != kFilledCircle)) return;
  FrameItem item;
  item.kind = FrameItem::Kind::symbol;
  item.settings = {double(symbol), x, y, kit.symbol_height, double(kit.colour), double(kit.line_style)};
  if (!kit.repeats.new_part(item).draw) return;

  const double cx = detail::axis_x_of(x), cy = detail::axis_y_of(y);
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  // The circle's radius in the axis system's coordinates along each axis.
  const double radius_x = 0.5 * kit.symbol_height * (kit.x_upper - kit.x_lower) / kit.axis_length_x;
  const double radius_y = 0.5 * kit.symbol_height * (kit.y_upper - kit.y_lower) / kit.axis_length_y;
  std::vector<PLFLT> xs(kCircleVertices + 1), ys(kCircleVertices + 1);
  for (int i = 0; i <= kCircleVertices; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kCircleVertices;
    xs[i] = cx + radius_x * std::cos(angle);
    ys[i] = cy + radius_y * std::sin(angle);
  }
  detail::use_user_coordinates();
  if (symbol == kFilledCircle) plfill(kCircleVertices, xs.data(), ys.data());
  else plline(kCircleVertices + 1, xs.data(), ys.data());
}

void curve(const float* x, const float* y, int count) {
  auto& kit = state();
  if (!kit.in_axes || !detail::can_draw() || count < 2 || x == nullptr || y == nullptr) return;
  FrameItem item;
  item.kind = FrameItem::Kind::curve;
  item.settings = {double(kit.colour), double(kit.line_style)};
  item.x = x;
  item.y = y;
  item.count = count;
  const auto part = kit.repeats.new_part(item);
  if (!part.draw) return;

  detail::use_user_coordinates();
  if (kit.device == detail::Device::screen) {
    // On the screen a curve is drawn segment by segment, so that a path drawn in one frame and the
    // same path grown over many frames are the same picture.
    for (int i = part.first_point; i + 1 < count; ++i) {
      PLFLT xs[2] = {detail::axis_x_of(x[i]), detail::axis_x_of(x[i + 1])};
      PLFLT ys[2] = {detail::axis_y_of(y[i]), detail::axis_y_of(y[i + 1])};
      plline(2, xs, ys);
    }
    return;
  }
  std::vector<PLFLT> xs, ys;
  for (int i = part.first_point; i < count; ++i) {
    xs.push_back(detail::axis_x_of(x[i]));
    ys.push_back(detail::axis_y_of(y[i]));
  }
  plline(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
}

}  // namespace zorvant::kit
