#include "catalogue/runnable_elements.h"

#include <gtest/gtest.h>

#include <limits>

namespace zorvant {
namespace {

TEST(RunnableElements, OnlyBoundOrbitsOfNumbers) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  Astelem sound;
  sound.a = 1.4581823;
  sound.e = 0.2227385;
  sound.epoch = 2458666.5;
  EXPECT_EQ(unrunnable_reason(sound), "");
  struct Case {
    double Astelem::*value;
    double set;
    const char* reason;
  };
  const Case cases[] = {
      {&Astelem::e, 0.0, ""},
      {&Astelem::e, 0.9999999, ""},
      {&Astelem::a, 1e-6, ""},
      {&Astelem::a, 0.0, "a =  0. IS NOT ABOVE 0"},
      {&Astelem::a, -1.0, "a = -1. IS NOT ABOVE 0"},
      {&Astelem::e, 1.0, "e =  1. IS NOT BELOW 1"},
      {&Astelem::e, 1.5, "e =  1.5 IS NOT BELOW 1"},
      {&Astelem::e, -0.1, "e = -0.1 IS BELOW 0"},
      {&Astelem::a, kNaN, "a IS NOT A FINITE NUMBER"},
      {&Astelem::e, kNaN, "e IS NOT A FINITE NUMBER"},
      {&Astelem::i, kInfinity, "i IS NOT A FINITE NUMBER"},
      {&Astelem::node, -kInfinity, "long nod IS NOT A FINITE NUMBER"},
      {&Astelem::peri, kNaN, "arg perh IS NOT A FINITE NUMBER"},
      {&Astelem::M, kNaN, "M IS NOT A FINITE NUMBER"},
      {&Astelem::epoch, kInfinity, "epoch IS NOT A FINITE NUMBER"},
  };
  for (const Case& c : cases) {
    Astelem elements = sound;
    elements.*c.value = c.set;
    EXPECT_EQ(unrunnable_reason(elements), c.reason) << c.set;
  }
}

}  // namespace
}  // namespace zorvant
