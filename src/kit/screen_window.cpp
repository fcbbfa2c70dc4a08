#include "kit/screen_window.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/display_handshake.h"

namespace zorvant::kit {

namespace {

constexpr auto kConnectTimeout = std::chrono::seconds(5);   // longest wait for the X server
// An X server refuses connections for a moment while it resets, which it does each time its last
// client leaves: a display that is there is tried again for this long before it counts as refused.
constexpr auto kRetryWindow = std::chrono::seconds(2);
constexpr auto kRetryPause = std::chrono::milliseconds(20);
constexpr const char* kLocalSocketFolder = "/tmp/.X11-unix/X";  // + display number
constexpr auto kMapTimeout = std::chrono::seconds(2);       // longest wait for the window to show
constexpr int kPollInterval = 200;                          // milliseconds between checks while waiting
constexpr unsigned int kRightButton = Button3;

// Every display whose connection broke; Xlib's calls on it must stop.
std::atomic<Display*> g_lost_display{nullptr};

int ignore_protocol_error(Display*, XErrorEvent*) { return 0; }

int note_lost_connection(Display* display) {
  g_lost_display = display;
  return 0;
}

void keep_running_after_lost_connection(Display* display, void*) { g_lost_display = display; }

// The outcome of one connection attempt, shared with the thread that makes it.
struct Connection {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;
  Display* display = nullptr;
};

// Whether a server may listen on the display named: for a local display (":0", "unix:0.0") its
// socket must be there; of a display on another host nothing can be told here.
bool server_may_be_there(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = name.substr(0, colon);
  if (!host.empty() && host != "unix") return true;
  const std::size_t digits_end = name.find_first_not_of("0123456789", colon + 1);
  const std::string number = name.substr(colon + 1, digits_end - colon - 1);
  return !number.empty() && access((kLocalSocketFolder + number).c_str(), F_OK) == 0;
}

// Xlib is called only once the server has answered on a socket of our own within the deadline:
// Xlib itself would wait for a silent server without end, holding the lock that every later
// connection needs. Its error handlers are set here too, for the same lock.
Display* open_display_tried_again(const std::string& name, std::chrono::steady_clock::time_point deadline) {
  const auto give_up = std::chrono::steady_clock::now() + kRetryWindow;
  for (;;) {
    const HandshakeCheck check = check_handshake(name, deadline);
    if (check.outcome == Handshake::silent) return nullptr;
    Display* display = nullptr;
    if (check.outcome != Handshake::unreachable) {
      XSetErrorHandler(ignore_protocol_error);
      XSetIOErrorHandler(note_lost_connection);
      display = XOpenDisplay(name.c_str());
    }
    if (display != nullptr || std::chrono::steady_clock::now() >= give_up ||
        !server_may_be_there(name))
      return display;
    std::this_thread::sleep_for(kRetryPause);
  }
}

Display* connect_with_timeout(const std::string& name) {
  auto connection = std::make_shared<Connection>();
  const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  std::thread([connection, name, deadline] {
    // A server that closes a connection while it resets must not end the process with SIGPIPE
    // (whatever the program does with the signal): here a failed write is a failed attempt.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    Display* display = open_display_tried_again(name, deadline);
    std::lock_guard lock(connection->mutex);
    if (connection->abandoned) {
      if (display != nullptr) XCloseDisplay(display);
      return;
    }
    connection->display = display;
    connection->finished = true;
    connection->done.notify_one();
  }).detach();
  std::unique_lock lock(connection->mutex);
  if (!connection->done.wait_until(lock, deadline, [&] { return connection->finished; })) {
    connection->abandoned = true;
    return nullptr;
  }
  return connection->display;
}

}  // namespace

std::string ScreenWindow::open(int width, int height, const std::string& title) {
  close();
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return "DISPLAY IS NOT SET";
  // The connection is made on a helper thread, which may outlive a timed-out attempt.
  static const bool threads_ready = XInitThreads() != 0;
  (void)threads_ready;
  display_ = connect_with_timeout(name);
  if (display_ == nullptr) return std::string("CANNOT CONNECT TO DISPLAY ") + name;
  XSetIOErrorExitHandler(display_, keep_running_after_lost_connection, nullptr);
  g_lost_display = nullptr;
  closed_ = false;

  const int screen = DefaultScreen(display_);
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                BlackPixel(display_, screen), BlackPixel(display_, screen));
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
  }
  delete_message_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display_, window_, &delete_message_, 1);
  XSelectInput(display_, window_,
               ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask);
  set_title(title);
  XMapWindow(display_, window_);
  XFlush(display_);

  // Wait, bounded, until the window is on the screen, so that the first picture shows.
  const auto deadline = std::chrono::steady_clock::now() + kMapTimeout;
  while (!gone() && std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    if (XCheckTypedWindowEvent(display_, window_, MapNotify, &event)) break;
    pollfd watch{ConnectionNumber(display_), POLLIN, 0};
    poll(&watch, 1, kPollInterval / 10);
  }
  return "";
}

bool ScreenWindow::gone() const {
  return display_ == nullptr || closed_ || (g_lost_display.load() == display_);
}

void ScreenWindow::set_title(const std::string& title) {
  if (gone()) return;
  XStoreName(display_, window_, title.c_str());
  XFlush(display_);
}

bool ScreenWindow::handle(const XEvent& event, bool& needs_redraw) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) needs_redraw = true;
      return false;
    case ButtonPress:
      return event.xbutton.button == kRightButton;
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == delete_message_) {
        closed_ = true;
        return true;
      }
      return false;
    case DestroyNotify:
      closed_ = true;
      return true;
    default:
      return false;  // key presses and everything else change nothing
  }
}

bool ScreenWindow::handle_pending(const std::function<void()>& redraw) {
  bool needs_redraw = false;
  bool right_click = false;
  while (!gone() && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (handle(event, needs_redraw) && !closed_) right_click = true;
  }
  if (needs_redraw && !gone()) redraw();
  return right_click;
}

void ScreenWindow::wait_for_dismissal(const std::function<void()>& redraw) {
  while (!gone()) {
    bool needs_redraw = false;
    bool dismissed = false;
    while (!dismissed && !gone() && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      dismissed = handle(event, needs_redraw);
    }
    if (dismissed || gone()) return;
    if (needs_redraw) redraw();
    pollfd watch{ConnectionNumber(display_), POLLIN, 0};
    poll(&watch, 1, kPollInterval);
  }
}

void ScreenWindow::close() {
  if (display_ == nullptr) return;
  if (g_lost_display.load() != display_) {
    if (!closed_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  display_ = nullptr;
  window_ = 0;
}

}  // namespace zorvant::kit
