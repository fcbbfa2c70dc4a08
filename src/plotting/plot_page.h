#pragma once
// What every drawing of the orbit and of the zoom shares: the page and axis settings made after the
// plot starts, and the screen's output set-up.
#include <string>

#include "plotting/plots.h"

namespace zorvant {

// Page and axis set-up (page points of the kit): all kit messages off, page border, black page,
// header (with the model of the points when it is not the design's), the square axis system at
// (400, 1840) with sides of 1700, labels and title 26 high, axis names name_height high, ticks 24
// and 8 long, ticks_between_labels on both axes, the asteroid's name as title line 4 and the
// plot's span title (the dates and the step of the points) as title line 3, above it.
void set_up_plot_page(int name_height, int ticks_between_labels, const std::string& astname,
                      const PlotData& plot);

// Within an axis system: a small disc in the path's colour at the path's first point, so that the
// direction of time can be read (a disc, since the loops of a path look like open circles);
// nothing for a path without a finite first point. Drawn before the path, so that an animation,
// which has the same disc in every picture, ends on the picture of the static plot. Leaves the
// colour green, the line style solid and the symbol height that of the disc.
void mark_first_point(const PlotData& plot);

// metafl("CONS") and winsiz(800, 600).
void choose_screen();

// Ends the plot: the file it wrote, or why it drew nothing (no window, no file).
PlotOutcome finish_plot();

// The outcome of the last plot, once it has ended.
PlotOutcome plot_outcome();

}  // namespace zorvant
