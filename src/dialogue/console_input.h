#pragma once
// Console answers: free-form numbers, fixed-width texts and the free-form name.
//
// Free form, as list-directed input reads it: an answer line holds items separated by blanks, tabs,
// commas or slashes; a numeric answer is the first item of the first line that is not empty or all
// blanks. That item must be a whole number in itself: an optional sign, digits with at most one
// decimal point (at least one digit), and an optional exponent of E, e, D or d with an optional sign
// and digits ("1.5", "-3", ".5", "7.", "1e5", "1.5D0"). Anything else, "12abc" and "abc" among them,
// and values too large for a double, is not a number.
//
// The end of the console input at any prompt throws ConsoleInputEnded; the driver catches it and ends
// the program with exit status 0 (everything opened on the way is closed by the unwinding). A closed
// input therefore can never make a prompt loop.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "common/fixed_width_fields.h"
#include "common/number_token.h"

namespace zorvant {

struct ConsoleInputEnded {};

// What one answer line holds for a numeric question.
enum class NumberAnswer { empty, number, not_a_number };
struct ParsedNumber {
  NumberAnswer kind = NumberAnswer::empty;
  double value = 0.0;  // the number when kind is number; units those of the question
};

// The first item of line read as a free-form number.
ParsedNumber parse_free_number(std::string_view line);


// The free-form name item of line: a word ending at a blank, tab, comma, slash or the end of the line,
// or a text in apostrophes or double quotes (a doubled quote inside stands for one; an unclosed quote
// runs to the end of the line). Leading blanks are passed over. Not cut or padded.
std::string parse_free_name(std::string_view line);

// The console input stream (standard input unless a test redirects it).
void set_console_in(std::istream* in);

constexpr std::size_t kLongestAnswer = 65536;  // characters of an answer line that are kept

// One line of the console, after flushing the console; a trailing carriage return is dropped.
// A line longer than kLongestAnswer is refused with one console line and read as an empty one, so
// that memory stays bounded whatever arrives. Throws ConsoleInputEnded when the input has ended.
std::string read_console_line();

// Writes the prompt, then reads lines until one holds a number: empty lines are passed over; a line
// that does not begin with a number gets "PLEASE TYPE A NUMBER" and the prompt again.
double ask_number(const std::function<void()>& prompt);

// As ask_number, but the number must be whole (7 and 7.0 are; 7.5 is not): anything else gets
// "PLEASE TYPE A WHOLE NUMBER" and the prompt again.
double ask_whole_number(const std::function<void()>& prompt);

// The first line that is not empty or all blanks (blanks and tabs), as read_console_line reads it.
std::string read_answer_line();

// The first width characters of one line, filled out with blanks (the designation, the animation answer).
std::string read_leading_characters(std::size_t width);

// The free-form name of the first line that is not empty or all blanks, cut or padded to width.
std::string read_name(std::size_t width);

}  // namespace zorvant
