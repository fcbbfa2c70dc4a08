#include "plotting/plot_page.h"

#include <cmath>

#include "common/version.h"
#include "kit/kit.h"

namespace zorvant {

namespace {

constexpr int kWindowWidth = 800;         // pixels
constexpr int kWindowHeight = 600;        // pixels
constexpr int kAxisLeft = 400;            // points: lower left corner of the axis system
constexpr int kAxisBottom = 1840;
constexpr int kAxisLength = 1700;         // points, both axes: a square frame
constexpr int kLabelHeight = 26;          // points
constexpr int kMajorTick = 24;            // points
constexpr int kMinorTick = 8;             // points
constexpr int kTitleLine = 4;             // the lowest of the title lines: the asteroid's name
constexpr int kSpanTitleLine = 3;         // the title line above the name
constexpr int kFirstPointMarkHeight = 16; // points: the disc at the path's first point

}  // namespace

void choose_screen() {
  kit::metafl("CONS");
  kit::winsiz(kWindowWidth, kWindowHeight);
}

void set_up_plot_page(int name_height, int ticks_between_labels, const std::string& astname,
                      const PlotData& plot) {
  kit::errmod("ALL", "OFF");
  kit::pagera();
  kit::pagfll(0);
  kit::paghdr(std::string("ZORVANT2 ") + kVersion + " (",
              plot.model_title.empty() ? std::string(")") : ") " + plot.model_title, 1, 1);
  kit::axspos(kAxisLeft, kAxisBottom);
  kit::axslen(kAxisLength, kAxisLength);
  kit::height(kLabelHeight);
  kit::hname(name_height);
  kit::name("X (AU)", "X");
  kit::name("Y (AU)", "Y");
  kit::ticlen(kMajorTick, kMinorTick);
  kit::ticks(ticks_between_labels, "XY");
  kit::titlin(plot.span_title, kSpanTitleLine);
  kit::titlin(astname, kTitleLine);
}

void mark_first_point(const PlotData& plot) {
  if (plot.npts < 1 || plot.x.empty() || plot.y.empty()) return;
  if (!std::isfinite(plot.x[0]) || !std::isfinite(plot.y[0])) return;
  kit::color("GREEN");
  kit::lintyp(0);
  kit::hsymbl(kFirstPointMarkHeight);
  kit::rlsymb(kit::kFilledCircle, plot.x[0], plot.y[0]);
}

PlotOutcome finish_plot() {
  kit::disfin();
  return plot_outcome();
}

PlotOutcome plot_outcome() {
  return {kit::plot_problem().empty() ? kit::plot_file_name() : "", kit::plot_problem()};
}

}  // namespace zorvant
