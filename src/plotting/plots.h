#pragma once
// The drawings the menus ask for: the orbit plot and the Moon-orbit zoom, on the screen or to a file.
#include <string>

#include "common/plot_data.h"

namespace zorvant {

// The plot window, AU-like units of the Earth-centred frame: a square of side 2R centred on the Sun.
struct PlotWindow {
  float half_width = 0.0f;             // R
  float x_min = 0.0f, x_max = 0.0f;    // -1 - R .. -1 + R
  float y_min = 0.0f, y_max = 0.0f;    // -R .. R
  float x_first_label = 0.0f;          // x_min cut toward zero
  float y_first_label = 0.0f;          // y_min cut toward zero
};

// The window of a path whose extent (largest abs(X + 1) and abs(Y)) is xymax; a path without a
// finite extent (no finite point: xymax negative or not finite) gets the window of extent 1.
PlotWindow plotlim(float xymax);

// What a drawing did: the file it wrote (exports), and why it drew nothing ("" when it drew), as
// one line for the console.
struct PlotOutcome {
  std::string file_name;
  std::string problem;
};

// The orbit plot on the screen, animated unless animation_answer is 'N' or 'n'; returns when the
// window has been dismissed (at once, with the problem, when no window can be opened).
PlotOutcome orbplot(const PlotData& plot, const PlotWindow& window, const std::string& astname,
                    char animation_answer);

// The Moon-orbit zoom on the screen.
PlotOutcome zoomplot(const PlotData& plot, const std::string& astname);

// Export options of both menus.
enum class ExportFormat { bmp = 1, pdf = 2, ps = 3 };

// The orbit plot, or the zoom, to desig + ".bmp"/".pdf"/".ps" (a versioned name when that exists).
PlotOutcome export_orbplot(ExportFormat format, const std::string& desig, const PlotData& plot,
                           const PlotWindow& window, const std::string& astname);
PlotOutcome export_zoomplot(ExportFormat format, const std::string& desig, const PlotData& plot,
                            const std::string& astname);

}  // namespace zorvant
