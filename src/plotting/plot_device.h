#pragma once
// The output set-up of an export: file name, device and raster size, before the plot starts.
#include <string>

#include "plotting/plots.h"

namespace zorvant {

// The export file name, by the rule of every file a run writes: the whole designation field, blanks
// included, and the format's extension ("00433  .bmp", "K02A29A.ps"); no slash or NUL.
std::string export_name(ExportFormat format, const std::string& desig);

// setfil(export name), metafl("BMP" / "PDF" / "PS") and, for BMP, winsiz(1600, 1200).
void plotdev(ExportFormat format, const std::string& desig);

}  // namespace zorvant
