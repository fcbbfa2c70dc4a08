// Placeholder until the integration lands: a run that integrates nothing.
#include "integration/run.h"

namespace zorvant {

bool make_run(const RunRequest&, PlotData& plot) {
  plot = PlotData{};
  return true;
}

}  // namespace zorvant
