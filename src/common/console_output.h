#pragma once
// Console lines in the program's one convention: every line begins with one blank; texts and numbers
// follow each other directly; a number is a blank, a sign place (blank or minus) and the value to
// nine significant digits; a line that would pass column 80 goes on in a new line, again after a blank.
#include <iosfwd>
#include <string>
#include <string_view>

namespace zorvant {

// The value to nine significant digits: exponent form ("1.E-05", "1.5E+09") when the decimal exponent
// is below -4 or 9 and above, fixed ("0.02", "1000.", "2458666.5") otherwise; trailing zeros dropped,
// a decimal point always. No leading blank or sign place.
std::string nine_digit_value(double value);

// One number as a console item: a blank, the sign place and nine_digit_value(|value|).
std::string console_number(double value);

// Builds one logical console line from texts and numbers and writes it, wrapped at column 80.
class ConsoleLine {
 public:
  // Control bytes (below 0x20, and 0x7f) become '?': texts from files never reach the terminal raw.
  ConsoleLine& text(std::string_view text);
  ConsoleLine& number(double value);
  ConsoleLine& whole(long long value);  // a blank and the digits: " 3", " -1"

  // The finished line(s), each beginning with a blank and ending in a newline.
  std::string str() const;
  void write() const;                   // to the console, flushed; see check_console_written
  void write(std::ostream& out) const;  // to a file, in the same form

 private:
  void item(std::string_view text);
  std::string finished_;  // complete lines already wrapped
  std::string current_ = " ";
};

// Thrown when the console cannot be written (standard output on a full device, a closed pipe): the
// driver ends the program with a failure status once everything opened on the way is closed.
struct ConsoleOutputFailed {
  int error = 0;  // errno of the failed write, 0 when unknown
};

// Throws ConsoleOutputFailed when the console stream has failed.
void check_console_written();

// text with its control bytes (below 0x20, and 0x7f) shown as '?', for any message line.
std::string without_control_bytes(std::string_view text);

// Shorthand for a console line of one text.
void say(std::string_view text);

// The console stream (standard output unless a test redirects it). Every write through ConsoleLine
// is flushed at once, so the console is up to date before any read and before anything blocks.
std::ostream& console_out();
void set_console_out(std::ostream* out);

}  // namespace zorvant
