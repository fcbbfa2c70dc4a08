#include "common/fixed_width_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <limits>

namespace zorvant {
namespace {

TEST(FixedField, RoundsRightAlignsAndKeepsItsWidth) {
  struct Case { double value; int width, decimals; const char* text; };
  const Case cases[] = {
      {2451545.5, 14, 3, "   2451545.500"},
      {2462240.004999, 14, 2, "    2462240.00"},
      {2462240.005001, 14, 2, "    2462240.01"},
      {0.5, 10, 2, "      0.50"},
      {-0.001, 10, 2, "     -0.00"},
      {99.98999786376953, 10, 2, "     99.99"},
      {-99.9990005493164, 12, 4, "    -99.9990"},
      {12345.678, 10, 1, "   12345.7"},
      {123456789.0, 10, 2, "**********"},   // does not fit: asterisks, never a wider field
      {0.25, 3, 2, ".25"},                   // the optional zero gives way
      {0.25, 2, 2, "**"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_field(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(FixedField, ValuesThatAreNotFinite) {
  EXPECT_EQ(fixed_field(std::nan(""), 10, 2), "       NaN");
  EXPECT_EQ(fixed_field(INFINITY, 10, 2), "  Infinity");
  EXPECT_EQ(fixed_field(-INFINITY, 12, 4), "   -Infinity");
  EXPECT_EQ(fixed_field(-INFINITY, 5, 1), " -Inf");
}

TEST(ExponentField, FractionFormInFourteenColumns) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {12.3456, "  0.123456E+02"},
      {-0.0123, " -0.123000E-01"},
      {0.0, "  0.000000E+00"},
      {-0.0, "  0.000000E+00"},
      {1.0, "  0.100000E+01"},
      {0.99999996, "  0.100000E+01"},   // rounding carries into the exponent
      {-1.0e-5, " -0.100000E-04"},
      {1.0e99, "  0.100000+100"},       // a three-digit exponent replaces the E
      {-2.5e-300, " -0.250000-299"},
      {std::numeric_limits<double>::denorm_min(), "  0.494066-323"},
      {std::nan(""), "           NaN"},
      {-INFINITY, "     -Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exponent_field(c.value, 14, 6), c.text) << c.value;
    EXPECT_EQ(exponent_field(c.value, 14, 6).size(), 14u);
  }
}

// The digits and exponent agree with printf's correctly rounded %.5e over a wide spread of values.
TEST(ExponentField, AgreesWithPrintfRounding) {
  std::mt19937_64 random(20240613);
  std::uniform_real_distribution<double> exponent(-40.0, 40.0), mantissa(-1.0, 1.0);
  for (int k = 0; k < 20000; ++k) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.5e", std::fabs(value));
    const std::string field = exponent_field(value, 14, 6);
    const std::string digits = std::string(1, expected[0]) + std::string(expected + 2, 5);
    const int power = std::atoi(expected + 8) + 1;
    char rebuilt[32];
    std::snprintf(rebuilt, sizeof rebuilt, "%s0.%sE%c%02d", value < 0 ? "-" : "", digits.c_str(),
                  power < 0 ? '-' : '+', std::abs(power));
    ASSERT_EQ(field, std::string(14 - std::strlen(rebuilt), ' ') + rebuilt) << value;
  }
}

TEST(IntegerField, RightAligned) {
  EXPECT_EQ(integer_field(3, 5), "    3");
  EXPECT_EQ(integer_field(-12, 5), "  -12");
  EXPECT_EQ(integer_field(123456, 5), "*****");
}

}  // namespace
}  // namespace zorvant
