#pragma once
// Which element sets the integration can follow: a bound orbit about the Sun, every value a number.
#include <string>

#include "common/astelem.h"

namespace zorvant {

// Why the integration cannot follow the elements of asteroid, as a console text naming the value
// ("e =  1.5 IS NOT BELOW 1"); empty when it can: a, e, i, node, peri, M and the epoch finite,
// a > 0 AU and 0 <= e < 1 (the Kepler drift of a run is that of an ellipse).
std::string unrunnable_reason(const Astelem& asteroid);

}  // namespace zorvant
