#include "plotting/target_plane_plot.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string_view>

#include "kit/kit.h"
#include "plotting/plot_page.h"
#include "plotting/target_plane_frames.h"

namespace zorvant {
namespace {

// The page (kit points, landscape): a square axis system, the legend to its right, and below the
// legend the inset, when there is one.
constexpr int kAxisLeft = 420, kAxisBottom = 1850, kAxisSide = kTargetPlaneFrameRight - kAxisLeft;
constexpr int kTextHeight = 36, kNameHeight = 40, kSymbolHeight = 14, kNominalHeight = 40;
constexpr int kMajorTick = 24, kMinorTick = 12, kMinorTicks = 2;
constexpr int kLegendX = 2000, kLegendY = 500, kLegendStep = 60, kLegendHeight = 30;
constexpr int kInsetLeft = 2180, kInsetBottom = 1760, kInsetSide = 700;
constexpr int kInsetTextHeight = 28, kInsetNameHeight = 30, kInsetNominalHeight = 30;
constexpr int kInsetMajorTick = 16, kInsetMinorTick = 8;
constexpr int kInsetLabelGap = 16, kInsetNameGap = 20;  // frame to labels, labels to names
constexpr int kCaptionY = 1960;     // the inset's caption below it: its first line
constexpr int kCirclePoints = 361;  // points of a drawn circle
constexpr int kSpansSize = 128;     // bytes of the caption's line of spans at most

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool finite(const PlanePoint& p) { return std::isfinite(p.xi) && std::isfinite(p.zeta); }

void draw_circle(double radius) {
  std::vector<float> x(kCirclePoints), y(kCirclePoints);
  for (int k = 0; k < kCirclePoints; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / (kCirclePoints - 1);
    x[static_cast<std::size_t>(k)] = static_cast<float>(radius * std::cos(angle));
    y[static_cast<std::size_t>(k)] = static_cast<float>(radius * std::sin(angle));
  }
  kit::curve(x.data(), y.data(), kCirclePoints);
}

// The clones in their colours, the body, the capture disc and the nominal (a marker nominal_height
// points across), in the current axis system.
void draw_crossings(const TargetPlanePicture& picture, int nominal_height) {
  kit::hsymbl(kSymbolHeight);
  kit::color("BLUE");
  for (const PlanePoint& p : picture.clones)
    if (finite(p) && !p.impactor)
      kit::rlsymb(kit::kFilledCircle, static_cast<float>(p.xi), static_cast<float>(p.zeta));
  kit::color("RED");
  for (const PlanePoint& p : picture.clones)
    if (finite(p) && p.impactor)
      kit::rlsymb(kit::kFilledCircle, static_cast<float>(p.xi), static_cast<float>(p.zeta));
  kit::color("WHITE");
  draw_circle(1.0);  // the body
  kit::lintyp(1);
  draw_circle(picture.capture_radius);
  kit::lintyp(0);
  if (finite(picture.nominal)) {
    kit::hsymbl(nominal_height);
    kit::rlsymb(kit::kOpenCircle, static_cast<float>(picture.nominal.xi),
                static_cast<float>(picture.nominal.zeta));
  }
}

// The square the inset enlarges, drawn on the main frame.
void draw_inset_square(const InsetFrame& inset) {
  const auto left = static_cast<float>(inset.xi_lower), bottom = static_cast<float>(inset.zeta_lower);
  const auto right = static_cast<float>(inset.xi_lower + inset.side);
  const auto top = static_cast<float>(inset.zeta_lower + inset.side);
  const std::array<float, 5> x{left, right, right, left, left}, y{bottom, bottom, top, top, bottom};
  kit::curve(x.data(), y.data(), static_cast<int>(x.size()));
}

// The first multiple of step at or above value.
float first_label(double value, double step) {
  return static_cast<float>(std::ceil(value / step) * step);
}

void draw_inset(const TargetPlanePicture& picture, const InsetFrame& inset) {
  kit::axspos(kInsetLeft, kInsetBottom);
  kit::axslen(kInsetSide, kInsetSide);
  kit::height(kInsetTextHeight);
  kit::hname(kInsetNameHeight);
  kit::ticlen(kInsetMajorTick, kInsetMinorTick);
  kit::labdis(kInsetLabelGap, "XY");  // the names then stand clear of the labels as drawn
  kit::namdis(kInsetNameGap, "XY");
  kit::name("xi (body radii)", "X");
  kit::name("zeta (body radii)", "Y");
  const auto step = static_cast<float>(inset.step);
  // As on the main frame, the vertical labels start clear of the corner.
  kit::graf(static_cast<float>(inset.xi_lower), static_cast<float>(inset.xi_lower + inset.side),
            first_label(inset.xi_lower, inset.step), step, static_cast<float>(inset.zeta_lower),
            static_cast<float>(inset.zeta_lower + inset.side),
            first_label(inset.zeta_lower + 0.5 * inset.step, inset.step), step);
  draw_crossings(picture, kInsetNominalHeight);
  kit::endgrf();
  std::array<char, kSpansSize> spans{};
  std::snprintf(spans.data(), spans.size(), "xi %.2g, zeta %.2g", inset.xi_span, inset.zeta_span);
  kit::height(kLegendHeight);
  kit::messag("the crossings span (body radii)", kLegendX, kCaptionY);
  kit::messag(spans.data(), kLegendX, kCaptionY + kLegendStep);
}

// A dotted line from the square's lower right corner on the main frame to the inset's upper left
// one, when the square stands above the inset: from lower down it would cross the inset's labels.
void draw_leader(const PlaneFrame& main, const InsetFrame& inset) {
  const double main_scale = kAxisSide / (2.0 * main.half);  // points per body radius
  const auto square_x = static_cast<int>(kAxisLeft + (inset.xi_lower + inset.side + main.half) * main_scale);
  const auto square_y = static_cast<int>(kAxisBottom - (inset.zeta_lower + main.half) * main_scale);
  constexpr int kInsetTop = kInsetBottom - kInsetSide;
  if (square_y >= kInsetTop) return;
  kit::lintyp(1);
  kit::line(square_x, square_y, kInsetLeft, kInsetTop);
  kit::lintyp(0);
}

void draw(const TargetPlanePicture& picture) {
  kit::errmod("ALL", "OFF");
  kit::pagfll(0);
  kit::axspos(kAxisLeft, kAxisBottom);
  kit::axslen(kAxisSide, kAxisSide);
  kit::height(kTextHeight);
  kit::hname(kNameHeight);
  kit::ticlen(kMajorTick, kMinorTick);
  kit::ticks(kMinorTicks, "XY");
  kit::name("xi (body radii)", "X");
  kit::name("zeta (body radii)", "Y");
  kit::titlin(picture.title, 4);
  const PlaneFrame frame = main_frame_of(picture);
  const std::optional<InsetFrame> inset = inset_frame_of(picture, frame);
  const auto half = static_cast<float>(frame.half), step = static_cast<float>(frame.step);
  kit::color("WHITE");
  // The distance axis labels from one step above its lower end, so that the two axes' labels do not
  // meet at the corner.
  kit::graf(-half, half, -half, step, -half, half, -half + step, step);
  kit::title();
  draw_crossings(picture, kNominalHeight);
  if (inset) draw_inset_square(*inset);
  kit::height(kLegendHeight);
  int line = 0;
  for (const char* text : {"open circle: the nominal", "blue: clones", "red: clones that strike",
                           "solid circle: the body", "dotted circle: the capture disc"})
    kit::messag(text, kLegendX, kLegendY + kLegendStep * line++);
  if (inset) kit::messag("square: the part enlarged below", kLegendX, kLegendY + kLegendStep * line);
  kit::endgrf();
  if (!inset) return;
  draw_inset(picture, *inset);
  draw_leader(frame, *inset);
}

}  // namespace

PlotOutcome plot_target_plane(const TargetPlanePicture& picture, const std::string& file_name) {
  if (ends_with(file_name, ".pdf")) {
    kit::metafl("PDF");
  } else if (ends_with(file_name, ".png")) {
    kit::metafl("PNG");
    kit::winsiz(kTargetPlaneWidth, kTargetPlaneHeight);
  } else {
    return {"", "the target-plane picture's file name must end in .pdf or .png"};
  }
  kit::setfil(file_name);
  kit::make_plot_file([&] {
    kit::disini();
    if (kit::plot_problem().empty()) draw(picture);
    kit::disfin();
  });
  return plot_outcome();
}

}  // namespace zorvant
