#include "kit/page.h"

#include <plplot/plplot.h>

#include <ctime>

#include "kit/kit_state.h"

namespace zorvant::kit {

using detail::state;

namespace {

constexpr double kHeaderHeightFactor = 0.6;   // header letters against the current character height
constexpr double kHeaderMargin = 40.0;        // points from the page edges to the header line
constexpr int kVersionLabelSize = 80;         // characters PLplot's version text may take

}  // namespace

std::string kit_version_label() {
  char version[kVersionLabelSize] = {};
  plgver(version);
  return std::string("PLplot ") + version;
}

void pagera() {
  if (!detail::can_draw()) return;
  state().repeats.forget();
  const double inset = 0.5 * detail::line_width_points();
  const double left = inset, right = kPageWidth - inset, top = inset, bottom = kPageHeight - inset;
  detail::page_line(left, top, right, top);
  detail::page_line(right, top, right, bottom);
  detail::page_line(right, bottom, left, bottom);
  detail::page_line(left, bottom, left, top);
}

void pagfll(int colour) {
  if (!detail::can_draw()) return;
  state().repeats.forget();
  detail::use_page_points_unclipped();
  // A line width beyond the page on every side, so that no anti-aliased trace of the border stays.
  const double over = detail::line_width_points();
  PLFLT xs[4] = {-over, kPageWidth + over, kPageWidth + over, -over};
  PLFLT ys[4] = {-over, -over, kPageHeight + over, kPageHeight + over};
  plcol0(colour);
  plfill(4, xs, ys);
  plcol0(state().colour);
}

void paghdr(const std::string& first, const std::string& second, int corner, int direction) {
  if (!detail::can_draw()) return;
  state().repeats.forget();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%d.%m.%Y, %H:%M:%S", &local);
  const std::string text = first + " " + date + ", " + kit_version_label() + " " + second;

  const double height = kHeaderHeightFactor * state().text_height;
  const bool upwards = direction == 1;
  const bool right = corner == 2 || corner == 3;
  const bool top = corner == 3 || corner == 4;
  // The reference point sits at half the letters' height, so the line keeps the margin on its side.
  double x = 0.0, y = 0.0, justification = 0.0;
  if (upwards) {
    x = right ? kPageWidth - kHeaderMargin - 0.5 * height : kHeaderMargin + 0.5 * height;
    y = top ? kHeaderMargin : kPageHeight - kHeaderMargin;
    justification = top ? 1.0 : 0.0;
  } else {
    x = right ? kPageWidth - kHeaderMargin : kHeaderMargin;
    y = top ? kHeaderMargin + 0.5 * height : kPageHeight - kHeaderMargin - 0.5 * height;
    justification = right ? 1.0 : 0.0;
  }
  plcol0(detail::kForeground);
  detail::page_text(x, y, text, height, justification, upwards);
  plcol0(state().colour);
}

}  // namespace zorvant::kit
