#include "catalogue/runnable_elements.h"

#include <cmath>
#include <utility>

#include "common/console_output.h"

namespace zorvant {

std::string unrunnable_reason(const Astelem& asteroid) {
  // Labelled as in the echo of a catalogue line.
  const std::pair<const char*, double> values[] = {
      {"a", asteroid.a},       {"e", asteroid.e}, {"i", asteroid.i},         {"long nod", asteroid.node},
      {"arg perh", asteroid.peri}, {"M", asteroid.M}, {"epoch", asteroid.epoch},
  };
  for (const auto& [label, value] : values)
    if (!std::isfinite(value)) return std::string(label) + " IS NOT A FINITE NUMBER";
  if (asteroid.a <= 0.0) return "a =" + console_number(asteroid.a) + " IS NOT ABOVE 0";
  if (asteroid.e < 0.0) return "e =" + console_number(asteroid.e) + " IS BELOW 0";
  if (asteroid.e >= 1.0) return "e =" + console_number(asteroid.e) + " IS NOT BELOW 1";
  return "";
}

}  // namespace zorvant
