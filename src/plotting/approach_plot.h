#pragma once
// The picture of a survey's rows: the distance of each approach (lunar distances, on a logarithmic
// scale) against its date, one colour per body, the closest few named.
#include <string>
#include <vector>

#include "plotting/plots.h"

namespace zorvant {

struct PlottedApproach {
  double jd = 0.0;           // the closest moment, Julian Day (TT)
  double distance_au = 0.0;  // the pericentre distance, AU
  int body = 0;              // 1 Mercury .. 9 Pluto, 10 the Moon
  std::string asteroid;      // the asteroid's name, shown beside the closest approaches
};

constexpr int kNamedApproaches = 5;  // the closest approaches that are named in the picture

// The colour of body code body in the picture, as the kit names it ("BLUE" for the Earth); "WHITE",
// the foreground, for a code that is no body.
std::string body_colour(int body);

// Draws the picture into file_name, a PDF for a name ending in ".pdf", a PNG of kApproachPictureWidth
// x kApproachPictureHeight pixels for ".png" (a versioned name when a file of that name exists; the
// outcome tells the name). An approach that is not at a positive finite distance is left out.
constexpr int kApproachPictureWidth = 1200;   // pixels
constexpr int kApproachPictureHeight = 850;   // pixels
PlotOutcome plot_approaches(const std::vector<PlottedApproach>& approaches,
                            const std::string& file_name);

}  // namespace zorvant
