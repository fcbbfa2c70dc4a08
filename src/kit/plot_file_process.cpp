// A plot file is drawn in a process of its own: PLplot ends its process after a fatal error (it
// cannot load its driver when memory runs short, say), and the graphics libraries under it crash
// when an allocation fails. The program waits for that process, gives the finished draft its name
// or removes it, and says why a save failed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>

#include "kit/kit_state.h"

namespace zorvant::kit {

using detail::Device;
using detail::KitState;
using detail::state;

namespace {

// What the drawing process tells the program, each a kind byte, a text and a NUL byte.
constexpr char kDrawn = 'D';           // the cycle ended; the text is its problem ("" when whole)
constexpr char kOutOfMemory = 'M';     // an allocation of ours failed
constexpr char kLibraryStopped = 'X';  // PLplot's fatal error, with its message
// Exit statuses of the drawing process.
constexpr int kDrawingDone = 0;
constexpr int kDrawingFailed = 1;
constexpr std::size_t kReadChunk = 4096;  // bytes

void write_whole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Allocates nothing: it may tell of memory that ran out.
void report(char kind, const char* text) {
  const int fd = state().report_fd;
  write_whole(fd, &kind, 1);
  write_whole(fd, text, std::strlen(text) + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name a failed save is told under: the one it would have taken.
std::string shown_name(const std::string& name) {
  const std::string free = first_free_name(name);
  return free.empty() ? name : free;
}

// Gives a draft without a problem its name; removes any other.
void finish_draft(KitState& kit) {
  if (kit.problem.empty()) {
    kit.written_name = publish_draft(kit.draft, kit.file_name);
    const int error = errno;
    if (kit.written_name.empty())
      kit.problem = error == EEXIST ? "CANNOT CREATE THE PLOT FILE " + kit.file_name
                                    : detail::cannot_save(shown_name(kit.file_name), upper(std::strerror(error)));
  }
  if (kit.written_name.empty()) unlink(kit.draft.c_str());
  kit.draft.clear();
}

[[noreturn]] void draw_in_this_process(const std::function<void()>& cycle, NewFile file, int report_fd) {
  KitState& kit = state();
  kit.prepared = std::move(file);
  kit.report_fd = report_fd;
  try {
    cycle();
    // A cycle that never took the draft drew nothing into it.
    if (kit.prepared.file != nullptr)
      kit.problem = detail::cannot_save(shown_name(kit.file_name), "NOTHING WAS DRAWN");
    report(kDrawn, kit.problem.c_str());
    _exit(kDrawingDone);
  } catch (const std::bad_alloc&) {
    report(kOutOfMemory, "");
  } catch (...) {
  }
  _exit(kDrawingFailed);
}

std::string read_all(int fd) {
  std::string text;
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// The text of the first report of kind, or false when there is none.
bool find_report(const std::string& reports, char kind, std::string& text) {
  for (std::size_t at = 0; at < reports.size();) {
    const std::size_t end = reports.find('\0', at);
    if (end == std::string::npos) return false;  // cut short: the process ended while writing
    if (reports[at] == kind) {
      text = reports.substr(at + 1, end - at - 1);
      return true;
    }
    at = end + 1;
  }
  return false;
}

// What the drawing process left: its report, or how it ended.
void settle(KitState& kit, const std::string& reports, bool waited, int status) {
  std::string text;
  const auto failed = [&](const std::string& reason) {
    kit.problem = detail::cannot_save(shown_name(kit.file_name), reason);
  };
  if (find_report(reports, kDrawn, text)) kit.problem = text;
  else if (find_report(reports, kOutOfMemory, text)) failed("NOT ENOUGH MEMORY");
  else if (find_report(reports, kLibraryStopped, text)) failed("THE PLOTTING LIBRARY STOPPED: " + text);
  else if (waited && WIFSIGNALED(status))
    failed("THE DRAWING CRASHED (SIGNAL " + std::to_string(WTERMSIG(status)) + ")");
  else failed("THE DRAWING ENDED UNFINISHED");
  finish_draft(kit);
}

}  // namespace

namespace detail {

std::string cannot_save(const std::string& file_name, const std::string& reason) {
  return "CANNOT SAVE " + file_name + ": " + reason;
}

void publish_or_remove(KitState& kit, bool file_whole) {
  const bool whole = file_whole && kit.problem.empty() && !(kit.output_status && kit.output_status->failed);
  kit.output_status.reset();
  if (!whole) kit.problem = "CANNOT WRITE THE PLOT FILE " + shown_name(kit.file_name);
  else if (!kit.library_error.empty())
    kit.problem = cannot_save(shown_name(kit.file_name), "THE PLOTTING LIBRARY FAILED: " + kit.library_error);
  if (kit.report_fd >= 0) return;  // the program gives the draft its name, or removes it
  finish_draft(kit);
}

void end_drawing_process(const char* message) {
  report(kLibraryStopped, message != nullptr ? message : "");
  _exit(kDrawingFailed);
}

}  // namespace detail

void make_plot_file(const std::function<void()>& cycle) {
  KitState& kit = state();
  if (kit.device == Device::screen || kit.report_fd >= 0) {
    cycle();
    return;
  }
  if (kit.started) disfin();
  kit.problem.clear();
  kit.written_name.clear();
  NewFile file = create_draft(kit.file_name);
  if (file.file == nullptr) {
    kit.problem = "CANNOT CREATE THE PLOT FILE " + kit.file_name;
    return;
  }
  kit.draft = file.draft;
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    std::fclose(file.file);
    kit.problem = detail::cannot_save(shown_name(kit.file_name), upper(std::strerror(errno)));
    finish_draft(kit);
    return;
  }
  // Nothing waiting in a buffer may be written twice, by both processes.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    draw_in_this_process(cycle, file, channel[1]);
  }
  const int fork_error = errno;
  close(channel[1]);
  std::fclose(file.file);  // the drawing process writes through its own copy
  if (child < 0) {
    close(channel[0]);
    kit.problem = detail::cannot_save(shown_name(kit.file_name), upper(std::strerror(fork_error)));
    finish_draft(kit);
    return;
  }
  const std::string reports = read_all(channel[0]);
  close(channel[0]);
  int status = 0;
  pid_t ended = -1;
  do ended = waitpid(child, &status, 0);
  while (ended < 0 && errno == EINTR);
  settle(kit, reports, ended == child, status);
}

}  // namespace zorvant::kit
