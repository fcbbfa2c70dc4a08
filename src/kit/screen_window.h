#pragma once
// The plot window on the X display: opened with a bounded wait, drawn into by the plotting library,
// dismissed by a right click in it or by closing it. Key presses are ignored.
#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace zorvant::kit {

class ScreenWindow {
 public:
  ScreenWindow() = default;
  ~ScreenWindow() { close(); }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Connects to the display named by DISPLAY and shows a window of width x height pixels with a
  // black background. Returns an empty text when the window is up, otherwise why it is not (no
  // DISPLAY, no X server, a refused or unanswered connection); nothing is left open then.
  std::string open(int width, int height, const std::string& title);

  Display* display() const { return display_; }
  Window window() const { return window_; }
  bool is_open() const { return display_ != nullptr; }
  // The window was closed, destroyed or its display lost; nothing more can be shown in it.
  bool gone() const;

  void set_title(const std::string& title);

  // Handles the events that have arrived, without waiting; redraw is called when the window needs
  // its picture again. Returns true when the user clicked the right mouse button among them.
  bool handle_pending(const std::function<void()>& redraw);

  // Waits until the user clicks the right mouse button in the window or closes it (or the display
  // goes away), redrawing on exposure.
  void wait_for_dismissal(const std::function<void()>& redraw);

  // Destroys the window and disconnects.
  void close();

 private:
  // Handles one event; returns true when it dismisses the window.
  bool handle(const XEvent& event, bool& needs_redraw);

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom delete_message_ = 0;
  bool closed_ = false;  // closed by the user or destroyed
};

}  // namespace zorvant::kit
