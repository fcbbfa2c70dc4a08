// The orbit plot: the path in the Earth-centred turning frame with the Sun and the Earth, on the
// screen (drawn at once or grown point by point) or to a file.
#include <algorithm>

#include "common/constants.h"
#include "kit/kit.h"
#include "plotting/plot_device.h"
#include "plotting/plot_page.h"
#include "plotting/plots.h"

namespace zorvant {

namespace {

constexpr int kScreenNameHeight = 26;   // points
constexpr int kFileNameHeight = 30;     // points
constexpr int kTicksBetweenLabels = 5;
constexpr float kLabelStep = 1.0f;      // units of the frame
constexpr int kMarkerHeight = 20;       // points: the Sun's and the Earth's discs
constexpr int kPathSymbolHeight = 1;    // points
constexpr float kEarthX = 0.0f, kEarthY = 0.0f;  // the origin of the frame

int points_held(const PlotData& plot) {
  return std::max(0, std::min<int>(plot.npts, static_cast<int>(std::min(plot.x.size(), plot.y.size()))));
}

// One picture of the orbit with the path through the first count points.
void orbit_frame(const PlotData& plot, const PlotWindow& window, int count) {
  kit::color("WHITE");
  kit::graf(window.x_min, window.x_max, window.x_first_label, kLabelStep,
            window.y_min, window.y_max, window.y_first_label, kLabelStep);
  kit::title();
  kit::hsymbl(kMarkerHeight);
  kit::color("YELLOW");
  kit::rlsymb(kit::kFilledCircle, static_cast<float>(kSunX), static_cast<float>(kSunY));
  kit::color("BLUE");
  kit::rlsymb(kit::kFilledCircle, kEarthX, kEarthY);
  mark_first_point(plot);
  kit::color("GREEN");
  kit::lintyp(0);
  kit::hsymbl(kPathSymbolHeight);
  kit::curve(plot.x.data(), plot.y.data(), count);
  kit::endgrf();
}

bool animated(char animation_answer) { return animation_answer != 'N' && animation_answer != 'n'; }

// The animation adds the points in time order, one a frame for short paths and more for long ones,
// so that it lasts no longer than this.
constexpr int kLongestAnimationSeconds = 20;
constexpr int kMostFrames = kLongestAnimationSeconds * kit::kFramesPerSecond;

// The path grows frame by frame from its first point to the whole; a right click shows the whole
// path at once.
void animate(const PlotData& plot, const PlotWindow& window, int points) {
  const int per_frame = std::max(1, (points + kMostFrames - 1) / kMostFrames);
  for (int count = 1;; count = std::min(points, count + per_frame)) {
    if (kit::frames_cut_short()) count = points;
    orbit_frame(plot, window, count);
    if (count >= points) return;
  }
}

}  // namespace

PlotOutcome orbplot(const PlotData& plot, const PlotWindow& window, const std::string& astname,
                    char animation_answer) {
  choose_screen();
  kit::disini();
  if (kit::plot_problem().empty()) {
    set_up_plot_page(kScreenNameHeight, kTicksBetweenLabels, astname, plot);
    const int points = points_held(plot);
    if (animated(animation_answer)) {
      animate(plot, window, std::max(points, 1));
    } else {
      orbit_frame(plot, window, points);
    }
  }
  return finish_plot();
}

PlotOutcome export_orbplot(ExportFormat format, const std::string& desig, const PlotData& plot,
                           const PlotWindow& window, const std::string& astname) {
  plotdev(format, desig);
  kit::make_plot_file([&] {
    kit::disini();
    if (kit::plot_problem().empty()) {
      set_up_plot_page(kFileNameHeight, kTicksBetweenLabels, astname, plot);
      orbit_frame(plot, window, points_held(plot));
    }
    kit::disfin();
  });
  return plot_outcome();
}

}  // namespace zorvant
