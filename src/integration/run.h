#pragma once
// One run as the driver makes it: the trajectory file created, the integration, both files closed,
// the trajectory read back into the plot data.
#include <atomic>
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

enum class RunOutcome {
  not_started,  // a file could not be made or is in use (one console line said so); no file changed
  finished,     // the span is covered or the asteroid is gone; plot holds the run
  stopped,      // stopped on request after a whole step; both files hold the run up to there
};

struct RunResult {
  RunOutcome outcome = RunOutcome::not_started;
  double last_jd = 0.0;  // Julian Day the run had reached (end of its last step), days
};

// The run. stop, when given, is looked at after every step: a value other than 0 ends the run
// there, with both files closed on whole records.
RunResult make_run(const RunRequest& request, PlotData& plot,
                   const std::atomic<int>* stop = nullptr);

}  // namespace zorvant
