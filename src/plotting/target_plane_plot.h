#pragma once
// The target-plane picture of an encounter: where the nominal and each clone cross the plane
// through the body's centre normal to the nominal's incoming asymptote, in body radii, with the
// body's disc and its capture disc; impactors in a colour of their own. When the crossings fill only
// a small part of the frame, an inset enlarges them (plotting/target_plane_frames.h).
#include <string>
#include <vector>

#include "common/target_plane_picture.h"
#include "plotting/plots.h"

namespace zorvant {

constexpr int kTargetPlaneWidth = 1200;  // pixels of a PNG (the kit's landscape page)
constexpr int kTargetPlaneHeight = 850;  // pixels of a PNG
// The main frame's right edge on the kit's page (points): the legend and the inset stand right of it.
constexpr int kTargetPlaneFrameRight = 1920;

// Draws the picture into file_name: a PDF for a name ending in ".pdf", a PNG of kTargetPlaneWidth x
// kTargetPlaneHeight pixels for ".png" (a versioned name when a file of that name exists; the
// outcome tells the name). The square frame holds every finite crossing and the capture disc; the
// inset, below the legend, has the same scale on both axes and a square on the main frame shows
// where it looks.
PlotOutcome plot_target_plane(const TargetPlanePicture& picture, const std::string& file_name);

}  // namespace zorvant
