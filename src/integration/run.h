#pragma once
// One run as the driver makes it: the trajectory file created, the integration, both files closed,
// the trajectory read back into the plot data.
#include <string>

#include "dialogue/astelem.h"
#include "dialogue/plot_data.h"

namespace zorvant {

struct RunRequest {
  Astelem asteroid;                  // elements in degrees; epoch also in groups::julito
  double span_years = 0.0;           // T, signed, |T| < 1000
  double requested_step_years = 0.0; // output step as typed
  std::string xyz_name;              // trajectory file name (trailing blanks of the field removed)
  std::string clo_name;              // close-approach file name (likewise; the field is in archi)
};

// Returns false, after one console line naming the file, when the trajectory or close-approach file
// cannot be created or opened; nothing has been run or announced then. Otherwise plot holds the run.
bool make_run(const RunRequest& request, PlotData& plot);

}  // namespace zorvant
