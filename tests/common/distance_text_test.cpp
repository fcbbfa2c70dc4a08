// Distances with their units as the command line gives them, and what is refused.
#include "common/distance_text.h"

#include <gtest/gtest.h>

#include "common/constants.h"

namespace zorvant {
namespace {

TEST(ReadDistance, NumbersInTheirUnitsBecomeAu) {
  // One lunar distance, as the listing of approaches counts it.
  const double lunar_distance_au = kKmPerLunarDistance * kAuPerKm;
  struct Case {
    const char* text;
    double au;
  };
  const Case cases[] = {
      {"0.05au", 0.05},
      {"0.05AU", 0.05},
      {"0.05 au", 0.05},
      {"2.1e-2Au", 0.021},
      {".5au", 0.5},
      {"20ld", 20.0 * lunar_distance_au},
      {"20LD", 20.0 * lunar_distance_au},
      {"1ld", lunar_distance_au},
      {"1e6km", 1e6 * kAuPerKm},
      {"1E6KM", 1e6 * kAuPerKm},
      {"149597870.7km", 149597870.7 * kAuPerKm},
      {"384400km", lunar_distance_au},
  };
  for (const Case& c : cases) {
    const TextReading<double> distance = read_distance_au(c.text);
    ASSERT_TRUE(distance) << c.text << ": " << distance.refusal;
    EXPECT_DOUBLE_EQ(*distance.value, c.au) << c.text;
  }
  EXPECT_NEAR(*read_distance_au("149597870.7km").value, 1.0, 1e-15);
  EXPECT_NEAR(*read_distance_au("20ld").value, 0.05139, 1e-5);
}

TEST(ReadDistance, RefusesWithOneLineNamingTheUnits) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  const Case cases[] = {
      {"", "no distance given; write a number and its unit: au, ld (lunar distances of 384,400 "
           "km) or km (0.05au, 20ld, 1e6km)"},
      {"0.05", "\"0.05\" has no unit; write au, ld (lunar distances of 384,400 km) or km after "
               "the number (0.05au)"},
      {"5mi", "\"5mi\": unknown unit \"mi\"; the units are au, ld (lunar distances of 384,400 km) "
              "or km"},
      {"5 parsec", "\"5 parsec\": unknown unit \"parsec\"; the units are au, ld (lunar distances "
                   "of 384,400 km) or km"},
      {"0xffau", "\"0xffau\": unknown unit \"xffau\"; the units are au, ld (lunar distances of "
                 "384,400 km) or km"},
      {"-0.05au", "\"-0.05au\": the distance must be above zero"},
      {"0au", "\"0au\": the distance must be above zero"},
      {"-0km", "\"-0km\": the distance must be above zero"},
      {"infau", "\"infau\": the distance must be a finite number"},
      {"nanld", "\"nanld\": the distance must be a finite number"},
      {"1e400au", "\"1e400au\": the number is beyond the range of numbers"},
      {"1e-400au", "\"1e-400au\": the number is beyond the range of numbers"},
      {"1e-320km", "\"1e-320km\": the distance must be above zero"},  // nothing left in AU
      {"au", "\"au\" is not a distance; write a number and its unit: au, ld (lunar distances of "
             "384,400 km) or km (0.05au, 20ld, 1e6km)"},
  };
  for (const Case& c : cases) {
    const TextReading<double> distance = read_distance_au(c.text);
    EXPECT_FALSE(distance) << c.text;
    EXPECT_EQ(distance.refusal, c.refusal) << c.text;
  }
  const std::string not_a_distance =
      " is not a distance; write a number and its unit: au, ld (lunar distances of 384,400 km) "
      "or km (0.05au, 20ld, 1e6km)";
  const char* const garbage[] = {"0x10au", "+0.05au", " 0.05au", "0.05au ", "0.05au2", "0.05a.u.",
                                 "0.05 au km", "0,05au", "1/2au", "0.05au\n"};
  for (const char* text : garbage) {
    const TextReading<double> distance = read_distance_au(text);
    EXPECT_FALSE(distance) << text;
    EXPECT_EQ(distance.refusal.find('\n'), std::string::npos) << text;
    if (std::string(text).find('\n') == std::string::npos) {
      EXPECT_EQ(distance.refusal, "\"" + std::string(text) + "\"" + not_a_distance) << text;
    }
  }
}

}  // namespace
}  // namespace zorvant
