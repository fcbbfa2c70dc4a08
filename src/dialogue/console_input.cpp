#include "dialogue/console_input.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "common/console_output.h"

namespace zorvant {
namespace {

std::istream* console_stream = &std::cin;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_item(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_all_blank(std::string_view line) {
  for (char c : line)
    if (!is_blank(c)) return false;
  return true;
}

}  // namespace

ParsedNumber parse_free_number(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  if (start == line.size()) return {};
  std::size_t end = start;
  while (end < line.size() && !ends_item(line[end])) ++end;
  const auto value = parse_number_token(line.substr(start, end - start));
  if (!value) return {NumberAnswer::not_a_number, 0.0};
  return {NumberAnswer::number, *value};
}

std::string parse_free_name(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  if (at == line.size()) return "";
  const char quote = line[at];
  std::string name;
  if (quote == '\'' || quote == '"') {
    for (++at; at < line.size(); ++at) {
      if (line[at] == quote) {
        if (at + 1 < line.size() && line[at + 1] == quote) ++at;  // doubled: one quote
        else break;
      }
      name += line[at];
    }
    return name;
  }
  while (at < line.size() && !ends_item(line[at])) name += line[at++];
  return name;
}

void set_console_in(std::istream* in) { console_stream = in ? in : &std::cin; }

std::string read_console_line() {
  errno = 0;
  console_out().flush();
  check_console_written();
  std::streambuf* input = console_stream->rdbuf();
  std::string line;
  bool too_long = false;
  bool any = false;  // a character or the line end was read
  using Traits = std::streambuf::traits_type;
  for (Traits::int_type c = input->sbumpc(); !Traits::eq_int_type(c, Traits::eof());
       c = input->sbumpc()) {
    any = true;
    if (Traits::to_char_type(c) == '\n') break;
    if (line.size() < kLongestAnswer + 1) line.push_back(Traits::to_char_type(c));
    else too_long = true;
  }
  if (!any) throw ConsoleInputEnded{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (too_long || line.size() > kLongestAnswer) {
    say("ANSWER TOO LONG (MORE THAN " + std::to_string(kLongestAnswer) + " CHARACTERS); PASSED OVER");
    return "";
  }
  return line;
}

double ask_number(const std::function<void()>& prompt) {
  prompt();
  for (;;) {
    const ParsedNumber answer = parse_free_number(read_console_line());
    if (answer.kind == NumberAnswer::number) return answer.value;
    if (answer.kind == NumberAnswer::not_a_number) {
      say("PLEASE TYPE A NUMBER");
      prompt();
    }
  }
}

double ask_whole_number(const std::function<void()>& prompt) {
  prompt();
  for (;;) {
    const ParsedNumber answer = parse_free_number(read_console_line());
    if (answer.kind == NumberAnswer::number && answer.value == std::trunc(answer.value))
      return answer.value;
    if (answer.kind != NumberAnswer::empty) {
      say("PLEASE TYPE A WHOLE NUMBER");
      prompt();
    }
  }
}

std::string read_leading_characters(std::size_t width) {
  return fit_to_width(read_console_line(), width);
}

std::string read_answer_line() {
  for (;;) {
    std::string line = read_console_line();
    if (!is_all_blank(line)) return line;
  }
}

std::string read_name(std::size_t width) {
  return fit_to_width(parse_free_name(read_answer_line()), width);
}

}  // namespace zorvant
