#include "dialogue/console_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/console_output.h"

namespace zorvant {
namespace {

struct NumberLineCase {
  const char* line;
  NumberAnswer kind;
  double value;
};

TEST(FreeNumber, FirstItemOfTheLine) {
  const NumberLineCase cases[] = {
      {"20", NumberAnswer::number, 20.0},
      {"  -3  ", NumberAnswer::number, -3.0},
      {"1.5", NumberAnswer::number, 1.5},
      {".5", NumberAnswer::number, 0.5},
      {"7.", NumberAnswer::number, 7.0},
      {"+0.05", NumberAnswer::number, 0.05},
      {"1e5", NumberAnswer::number, 1.0e5},
      {"1.5D0", NumberAnswer::number, 1.5},
      {"2.5d-1", NumberAnswer::number, 0.25},
      {"1E+3", NumberAnswer::number, 1000.0},
      {"20 30", NumberAnswer::number, 20.0},       // the first number decides
      {"20,30", NumberAnswer::number, 20.0},
      {"20/", NumberAnswer::number, 20.0},
      {"\t0.05\t", NumberAnswer::number, 0.05},
      {"2458666.5 days", NumberAnswer::number, 2458666.5},
      {"", NumberAnswer::empty, 0.0},
      {"    ", NumberAnswer::empty, 0.0},
      {"abc", NumberAnswer::not_a_number, 0.0},
      {"12abc", NumberAnswer::not_a_number, 0.0},  // one item, not a number as a whole
      {"abc 12", NumberAnswer::not_a_number, 0.0},
      {"1.2.3", NumberAnswer::not_a_number, 0.0},
      {"1e", NumberAnswer::not_a_number, 0.0},
      {"e5", NumberAnswer::not_a_number, 0.0},
      {"-", NumberAnswer::not_a_number, 0.0},
      {".", NumberAnswer::not_a_number, 0.0},
      {",20", NumberAnswer::not_a_number, 0.0},
      {"nan", NumberAnswer::not_a_number, 0.0},
      {"inf", NumberAnswer::not_a_number, 0.0},
      {"1e999", NumberAnswer::not_a_number, 0.0},  // beyond any double
      {"0x10", NumberAnswer::not_a_number, 0.0},
      {"1,5", NumberAnswer::number, 1.0},          // the comma separates items
  };
  for (const auto& c : cases) {
    const ParsedNumber parsed = parse_free_number(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << '"' << c.line << '"';
    if (c.kind == NumberAnswer::number) {
      EXPECT_EQ(parsed.value, c.value) << '"' << c.line << '"';
    }
  }
}

TEST(FreeName, WordOrQuotedText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Eros", "Eros"},
      {"  Eros", "Eros"},
      {"my rock", "my"},                 // two words unquoted: the first only
      {"'my rock'", "my rock"},
      {"\"my rock\" more", "my rock"},
      {"rock,stone", "rock"},
      {"rock/stone", "rock"},
      {"'it''s mine'", "it's mine"},     // a doubled quote stands for one
      {"'unclosed text", "unclosed text"},
      {"''", ""},
      {",", ""},
      {"a'b", "a'b"},                    // a quote inside a word is part of it
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(parse_free_name(line), name) << line;
}

TEST(FitToWidth, CutsOrPads) {
  EXPECT_EQ(fit_to_width("433", 7), "433    ");
  EXPECT_EQ(fit_to_width("K02A29AX", 7), "K02A29A");
  EXPECT_EQ(fit_to_width("", 1), " ");
}

// The console redirected to strings for the readers' own dialogue.
class ConsoleReaders : public ::testing::Test {
 protected:
  void answer(const std::string& text) { in_.str(text); }
  void SetUp() override {
    set_console_out(&out_);
    set_console_in(&in_);
  }
  void TearDown() override {
    set_console_out(nullptr);
    set_console_in(nullptr);
  }
  std::istringstream in_;
  std::ostringstream out_;
};

TEST_F(ConsoleReaders, NumberPassesOverEmptyLinesAndAsksAgainAfterWords) {
  answer("\n  \nabc\n\n12abc\n0.05\n");
  EXPECT_EQ(ask_number([] { say("STEP?"); }), 0.05);
  EXPECT_EQ(out_.str(), " STEP?\n PLEASE TYPE A NUMBER\n STEP?\n PLEASE TYPE A NUMBER\n STEP?\n");
}

TEST_F(ConsoleReaders, WholeNumberRefusesFractions) {
  answer("7.5\nseven\n7.0\n");
  EXPECT_EQ(ask_whole_number([] { say("MENU"); }), 7.0);
  EXPECT_EQ(out_.str(),
            " MENU\n PLEASE TYPE A WHOLE NUMBER\n MENU\n PLEASE TYPE A WHOLE NUMBER\n MENU\n");
}

TEST_F(ConsoleReaders, EndOfInputEndsEveryReader) {
  answer("\n\n  \n");
  EXPECT_THROW(ask_number([] {}), ConsoleInputEnded);
  answer("abc");  // a last line without its newline is still read
  EXPECT_THROW(ask_whole_number([] {}), ConsoleInputEnded);
  answer("");
  EXPECT_THROW(read_leading_characters(7), ConsoleInputEnded);
  answer("\n");
  EXPECT_THROW(read_name(28), ConsoleInputEnded);
}

TEST_F(ConsoleReaders, FixedWidthAnswersAndName) {
  answer("k02a29aX\r\n\nno\n\n   \n'Big Rock' 2\n");
  EXPECT_EQ(read_leading_characters(7), "k02a29a");
  EXPECT_EQ(read_leading_characters(1), " ");  // an empty line: a blank
  EXPECT_EQ(read_leading_characters(1), "n");
  EXPECT_EQ(read_name(28), "Big Rock" + std::string(20, ' '));  // blank lines passed over
}

}  // namespace
}  // namespace zorvant
