// The Moon-orbit zoom: the Earth's neighbourhood, 0.15 units of the frame around it, with the path.
#include <algorithm>

#include "kit/kit.h"
#include "plotting/plot_device.h"
#include "plotting/plot_page.h"
#include "plotting/plots.h"

namespace zorvant {

namespace {

constexpr int kNameHeight = 30;           // points, on the screen and in files
constexpr int kTicksBetweenLabels = 10;
constexpr float kHalfWidth = 0.15f;       // units of the frame around the Earth
constexpr float kFirstLabel = -0.1f;
constexpr float kLabelStep = 0.1f;
constexpr int kScreenEarthHeight = 20;    // points
constexpr int kFileEarthHeight = 28;      // points
constexpr int kPathSymbolHeight = 1;      // points

void zoom_frame(const PlotData& plot, int earth_height) {
  kit::color("WHITE");
  kit::graf(-kHalfWidth, kHalfWidth, kFirstLabel, kLabelStep, -kHalfWidth, kHalfWidth, kFirstLabel,
            kLabelStep);
  kit::title();
  kit::hsymbl(earth_height);
  kit::color("BLUE");
  kit::rlsymb(kit::kOpenCircle, 0.0f, 0.0f);
  mark_first_point(plot);
  kit::color("GREEN");
  kit::lintyp(0);
  kit::hsymbl(kPathSymbolHeight);
  const int points = std::max(0, std::min<int>(plot.npts, static_cast<int>(std::min(plot.x.size(), plot.y.size()))));
  kit::curve(plot.x.data(), plot.y.data(), points);
  kit::endgrf();
}

}  // namespace

PlotOutcome zoomplot(const PlotData& plot, const std::string& astname) {
  choose_screen();
  kit::disini();
  if (kit::plot_problem().empty()) {
    set_up_plot_page(kNameHeight, kTicksBetweenLabels, astname, plot);
    zoom_frame(plot, kScreenEarthHeight);
  }
  return finish_plot();
}

PlotOutcome export_zoomplot(ExportFormat format, const std::string& desig, const PlotData& plot,
                            const std::string& astname) {
  plotdev(format, desig);
  kit::make_plot_file([&] {
    kit::disini();
    if (kit::plot_problem().empty()) {
      set_up_plot_page(kNameHeight, kTicksBetweenLabels, astname, plot);
      zoom_frame(plot, kFileEarthHeight);
    }
    kit::disfin();
  });
  return plot_outcome();
}

}  // namespace zorvant
