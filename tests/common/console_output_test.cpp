#include "common/console_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zorvant {
namespace {

struct NumberCase {
  double value;
  const char* written;  // as a console item: blank, sign place, digits
};

TEST(ConsoleNumber, NineDigitsFixedOrExponent) {
  const NumberCase cases[] = {
      {0.02, "  0.02"},
      {1000.0, "  1000."},
      {0.00001, "  1.E-05"},
      {2458666.5, "  2458666.5"},
      {-3.0, " -3."},
      {0.0, "  0."},
      {0.0001, "  0.0001"},
      {123456789.0, "  123456789."},
      {1.0e9, "  1.E+09"},
      {999999999.7, "  1.E+09"},          // rounds up into exponent form
      {0.9925136, "  0.9925136"},
      {1.0 / 3.0, "  0.333333333"},
      {-0.000012345678912, " -1.23456789E-05"},
      {0.05000000000000001, "  0.05"},
      {9.99999999996e-5, "  0.0001"},     // rounds up into fixed form
      {-1.0e-300, " -1.E-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(console_number(c.value), c.written) << c.value;
}

TEST(ConsoleNumber, NotANumberNeverCrashes) {
  EXPECT_EQ(console_number(std::nan("")), "  NaN");
  EXPECT_EQ(console_number(-INFINITY), " -Infinity");
}

TEST(ConsoleLine, BeginsWithBlankAndJoinsItems) {
  EXPECT_EQ(ConsoleLine().text("T=0 CORRESPONDS TO JD=").number(2458666.5).str(),
            " T=0 CORRESPONDS TO JD=  2458666.5\n");
  EXPECT_EQ(ConsoleLine().text("IMMINENT COLLISION WITH PLANET ").whole(3).str(),
            " IMMINENT COLLISION WITH PLANET  3\n");
}

TEST(ConsoleLine, WrapsBeforeColumn80) {
  ConsoleLine line;
  line.text(std::string(70, 'x')).number(2458666.5);  // 71 + 11 columns would pass 80
  EXPECT_EQ(line.str(), " " + std::string(70, 'x') + "\n   2458666.5\n");
}

}  // namespace
}  // namespace zorvant
