#pragma once
// Keeps the plotting library's own messages off the console: while quiet, standard output and
// standard error of the process go to /dev/null.
namespace zorvant::kit {

class QuietConsole {
 public:
  QuietConsole() = default;
  ~QuietConsole() { end(); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

  void begin();  // everything written so far is flushed first; a second begin does nothing
  void end();    // flushes what the library wrote into the void and gives the console back
  bool active() const { return saved_out_ >= 0; }

 private:
  int saved_out_ = -1;  // duplicates of the console's descriptors while quiet
  int saved_err_ = -1;
};

}  // namespace zorvant::kit
