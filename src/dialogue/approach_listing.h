#pragma once
// The close approaches of a run as the console lists them when the run has ended: a title, a line
// of column heads and one aligned line per approach, or NONE. Each line gives the moment of the
// closest approach (TT) as a calendar date and time to the minute and as a Julian Day, the planet,
// the pericentre distance from the planet's centre in km, in planet radii and, for the Earth, in
// lunar distances, and the speed at pericentre in km/s; a collision is marked. The numbers are
// those the run found, without the caps of the close-approach file.
#include <string>
#include <vector>

#include "common/constants.h"
#include "integration/approach.h"

namespace zorvant {

constexpr double kLunarDistanceKm = kKmPerLunarDistance;  // one lunar distance, km

// The texts of the listing's console lines, in order, each without the line's leading blank.
// approaches: in the order the run found them; epoch_jd: the run's t = 0, Julian Day (TT).
std::vector<std::string> approach_listing(const std::vector<Approach>& approaches, double epoch_jd);

// Writes approach_listing as console lines.
void write_approach_listing(const std::vector<Approach>& approaches, double epoch_jd);

}  // namespace zorvant
