#pragma once
// The dialogue's run of one asteroid over one span: its files made its own, the announcement of the
// output step, the integration with its approaches logged (and collisions told), both files closed,
// the listing of the run's close approaches, the trajectory read back for the plots with the title
// line of its span and step.
#include <optional>

#include "common/astelem.h"
#include "common/plot_data.h"
#include "integration/planets_at_epoch.h"

namespace zorvant {

struct RunChoice {
  Astelem asteroid;                   // elements in degrees, epoch as Julian Day
  double span_years = 0.0;            // T, signed, |T| < 1000
  double requested_step_years = 0.0;  // the output step as typed
};

// Thrown when a signal stopped the run (after one console line saying so, with both files closed
// on whole records): the program then ends with the signal's status.
struct RunStopped {
  int signal_number;
};

// Makes the run; false, after one console line naming the file, when a file could not be made or
// is in use (nothing has changed then). Otherwise plot holds the run. planets: the planets at an
// epoch, kept from one run to the next and formed again only for another epoch.
bool run_asteroid(const RunChoice& choice, std::optional<PlanetStates>& planets, PlotData& plot);

}  // namespace zorvant
