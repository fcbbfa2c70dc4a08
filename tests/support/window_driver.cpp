#include "support/window_driver.h"

#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/run_binary.h"

namespace zorvant::testing {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr int kCommandSucceeded = 0;

// The first line a command writes, without its newline.
std::string first_line_of(const std::string& command_line) {
  std::string line;
  if (std::FILE* pipe = popen(command_line.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
    pclose(pipe);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string find_window(const std::string& title, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string id =
        first_line_of("xdotool search --onlyvisible --name " + shell_quoted(title) + " 2>/dev/null");
    if (!id.empty()) return id;
    std::this_thread::sleep_for(kPollInterval);
  }
  return "";
}

bool window_gone(const std::string& title, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (first_line_of("xdotool search --onlyvisible --name " + shell_quoted(title) + " 2>/dev/null").empty())
      return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

bool window_destroyed(const std::string& window_id, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (run_command("xwininfo -id " + shell_quoted(window_id) + " >/dev/null 2>&1") != kCommandSucceeded)
      return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

Image screenshot(const std::string& window_id) {
  TempFolder folder;
  const auto file = folder / "shot.ppm";
  if (run_command("import -window " + shell_quoted(window_id) + " -depth 8 " + shell_quoted("ppm:" + file.string()) +
                  " 2>/dev/null") != kCommandSucceeded)
    return {};
  return read_ppm(file);
}

void right_click(const std::string& window_id) {
  run_command("xdotool mousemove --window " + shell_quoted(window_id) + " 400 300 click 3 2>/dev/null");
}

void right_click_outside() {
  run_command("xdotool mousemove 1100 900 click 3 2>/dev/null");
}

void press_key(const std::string& window_id, const std::string& key) {
  run_command("xdotool key --window " + shell_quoted(window_id) + " " + shell_quoted(key) + " 2>/dev/null");
}

void close_window(const std::string& window_id) {
  run_command("xdotool windowclose " + shell_quoted(window_id) + " 2>/dev/null");
}

Centre centre_of(const Image& image, bool (*wanted)(Rgb)) {
  double sum_x = 0, sum_y = 0;
  long count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (wanted(image.at(x, y))) {
        sum_x += x;
        sum_y += y;
        ++count;
      }
  if (count == 0) return {};
  return {sum_x / static_cast<double>(count), sum_y / static_cast<double>(count)};
}

}  // namespace zorvant::testing
