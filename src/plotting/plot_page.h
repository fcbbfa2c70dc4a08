#pragma once
// What every drawing of the orbit and of the zoom shares: the page and axis settings made after the
// plot starts, and the screen's output set-up.
#include <string>

#include "plotting/plots.h"

namespace zorvant {

// Page and axis set-up (page points of the kit): all kit messages off, page border, black page,
// header, the square axis system at (400, 1840) with sides of 1700, labels and title 26 high,
// axis names name_height high, ticks 24 and 8 long, ticks_between_labels on both axes, and the
// asteroid's name as title line 4.
void set_up_plot_page(int name_height, int ticks_between_labels, const std::string& astname);

// metafl("CONS") and winsiz(800, 600).
void choose_screen();

// Ends the plot: the file it wrote, or why it drew nothing (no window, no file).
PlotOutcome finish_plot();

}  // namespace zorvant
