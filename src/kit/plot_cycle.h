#pragma once
// Our plotting kit: one plot is one cycle of calls, in this order: the output device, file name and
// window size (metafl, setfil, winsiz), disini, the page and axis settings, graf, symbols and
// curves, endgrf, and disfin last. All lengths are points of the kit's page, a landscape page of
// 2970 x 2100 points with its origin at the upper left corner and y growing downwards, scaled as a
// whole into the window or file. This header holds the start and end of a cycle.
#include <functional>
#include <string>

namespace zorvant::kit {

// Output device of the next plot: "CONS" a window on the screen, "BMP" a 24-bit BMP file, "PDF" a
// PDF document, "PS" a PostScript file, "PNG" a PNG picture of winsiz's size on a white page (the
// colours of paper). Before disini; an unknown name leaves the device as it is.
void metafl(const std::string& device);

// Name of the file the next plot goes to. When a file of that name exists it stays untouched and
// the plot goes to the name with a version number before the extension ("K02A29A_1.bmp", ...).
void setfil(const std::string& file_name);

// Size of the window, or of the BMP raster, in pixels. Before disini.
void winsiz(int width, int height);

// Starts the plot on the chosen device: opens the window (800 x 600 pixels unless winsiz said
// otherwise) or creates the file, and sets the default page.
void disini();

// Makes a plot file: cycle is the whole cycle of calls from disini to disfin, for the file device
// and name chosen before it (metafl, setfil, winsiz). It runs in a process of its own, so that the
// program goes on whatever the plotting library does when it fails (it ends its process after a
// fatal error, and crashes when memory runs out); plot_problem() and plot_file_name() tell
// afterwards what became of the file. The file appears under its name only when whole, and a failed
// save leaves no file behind. For the screen, cycle simply runs.
void make_plot_file(const std::function<void()>& cycle);

// errmod("ALL", "OFF"): no messages of the plotting library at all reach the console (no warnings,
// no report of clipped points, no summary at the end). "ON" lets its warnings through again.
void errmod(const std::string& item, const std::string& mode);

// Ends the plot. On the screen: waits until the user clicks the right mouse button in the window or
// closes it, then closes it (key presses do not end the wait). For a file: completes and closes it.
void disfin();

// Frames of a plot on the screen (each ends with endgrf) are shown at most this many a second, the
// refresh rate of common displays, so that an animation can be watched.
constexpr int kFramesPerSecond = 60;

// True once the user has clicked the right mouse button in the window during the frames of the
// current plot: the caller then draws its last frame at once. The click does not end the plot;
// disfin still waits for its own.
bool frames_cut_short();

// Why the current (or last) plot draws nothing, as one line for the console ("" when it draws):
// no window could be opened, or the file could not be created or written.
const std::string& plot_problem();

// The name the last plot file went to (with its version number, if any); "" for the screen.
const std::string& plot_file_name();

}  // namespace zorvant::kit
