// Lists of bodies as the command line gives them, and what is refused.
#include "orbits/body_list.h"

#include <gtest/gtest.h>

#include "orbits/planets.h"

namespace zorvant {
namespace {

TEST(ReadBodyList, NamesInEitherCaseBecomeASet) {
  struct Case {
    const char* text;
    BodySet bodies;
  };
  const Case cases[] = {
      {"Earth,Moon,Venus", {ListedBody::Earth, ListedBody::Moon, ListedBody::Venus}},
      {"earth", {ListedBody::Earth}},
      {"EARTH,moon", {ListedBody::Earth, ListedBody::Moon}},
      {"Earth, Moon , Venus", {ListedBody::Earth, ListedBody::Moon, ListedBody::Venus}},
      {"Earth,earth,EARTH", {ListedBody::Earth}},
      {"mercury,venus,earth,moon,mars,jupiter,saturn,uranus,neptune,pluto",
       {ListedBody::Mercury, ListedBody::Venus, ListedBody::Earth, ListedBody::Moon, ListedBody::Mars, ListedBody::Jupiter,
        ListedBody::Saturn, ListedBody::Uranus, ListedBody::Neptune, ListedBody::Pluto}},
  };
  for (const Case& c : cases) {
    const TextReading<BodySet> bodies = read_body_list(c.text);
    ASSERT_TRUE(bodies) << c.text << ": " << bodies.refusal;
    EXPECT_EQ(*bodies.value, c.bodies) << c.text;
  }
}

TEST(ReadBodyList, PlanetsCarryTheirCodesAndNamesOfThePlanetTable) {
  for (int code = 1; code <= kPlanetCount; ++code)
    EXPECT_EQ(body_name(static_cast<ListedBody>(code)), planet_row(code).name) << code;
  EXPECT_EQ(body_name(ListedBody::Moon), "Moon");
}

TEST(ReadBodyList, RefusesWithOneLineNamingTheBodies) {
  constexpr const char* kAll =
      "Mercury, Venus, Earth, Moon, Mars, Jupiter, Saturn, Uranus, Neptune and Pluto";
  struct Case {
    const char* text;
    std::string refusal;
  };
  const Case cases[] = {
      {"Ceres", std::string("unknown body \"Ceres\"; the bodies are ") + kAll},
      {"Earth,Sun", std::string("unknown body \"Sun\"; the bodies are ") + kAll},
      {"Earth;Moon", std::string("unknown body \"Earth;Moon\"; the bodies are ") + kAll},
      {"Earths", std::string("unknown body \"Earths\"; the bodies are ") + kAll},
      {"3", std::string("unknown body \"3\"; the bodies are ") + kAll},
      {"", std::string("no body named; give names separated by commas (Earth,Moon,Venus) of ") + kAll},
      {"  ", std::string("no body named; give names separated by commas (Earth,Moon,Venus) of ") + kAll},
      {"Earth,,Moon", "\"Earth,,Moon\" has an empty name; separate the bodies by single commas "
                      "(Earth,Moon,Venus)"},
      {"Earth,", "\"Earth,\" has an empty name; separate the bodies by single commas "
                 "(Earth,Moon,Venus)"},
      {",Earth", "\",Earth\" has an empty name; separate the bodies by single commas "
                 "(Earth,Moon,Venus)"},
      {"Earth,Ven\nus", std::string("unknown body \"Ven?us\"; the bodies are ") + kAll},
  };
  for (const Case& c : cases) {
    const TextReading<BodySet> bodies = read_body_list(c.text);
    EXPECT_FALSE(bodies) << c.text;
    EXPECT_EQ(bodies.refusal, c.refusal) << c.text;
  }
}

}  // namespace
}  // namespace zorvant
