// Placeholder until the plotting lands: drawings that draw nothing.
#include "plotting/plots.h"

namespace zorvant {

PlotWindow plotlim(float) { return PlotWindow{}; }
void orbplot(const PlotData&, const PlotWindow&, const std::string&, char) {}
void zoomplot(const PlotData&, const std::string&) {}
void export_orbplot(ExportFormat, const std::string&, const PlotData&, const PlotWindow&,
                    const std::string&) {}
void export_zoomplot(ExportFormat, const std::string&, const PlotData&, const std::string&) {}

}  // namespace zorvant
