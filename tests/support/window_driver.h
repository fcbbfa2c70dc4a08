#pragma once
// Drives the plot window on the test's own X display (DISPLAY, an Xvfb of the test's own) the way a
// user would: finds it, looks at it, clicks it, closes it. Every wait is bounded.
#include <chrono>
#include <string>

#include "support/images.h"

namespace zorvant::testing {

// The title the plot window shows while it waits for the user.
inline const std::string kWaitingTitle = "click the right mouse button";

// The id of a visible window whose title contains title, or "" when none appeared in time.
std::string find_window(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(60));

// Whether no window with that title is left, within timeout.
bool window_gone(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(20));
// Whether the window of that id has been destroyed, within timeout.
bool window_destroyed(const std::string& window_id, std::chrono::seconds timeout = std::chrono::seconds(20));

Image screenshot(const std::string& window_id);
void right_click(const std::string& window_id);
void right_click_outside();  // on the screen's lower right corner, outside the plot window
void press_key(const std::string& window_id, const std::string& key);
void close_window(const std::string& window_id);

// Centre of the pixels of a colour (pixels), or (-1, -1) when there are none.
struct Centre {
  double x = -1, y = -1;
};
Centre centre_of(const Image& image, bool (*wanted)(Rgb));

}  // namespace zorvant::testing
