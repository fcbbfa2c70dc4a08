#pragma once
// Where the target-plane picture looks: its square main frame about the body, and, when the
// crossings of the clones and the nominal fill only a small part of it, a square inset about them.
// Functions of the picture alone, so that tests check the frames without drawing them.
#include <optional>

#include "common/target_plane_picture.h"

namespace zorvant {

// The main frame: from -half to half on both axes, body radii, labels every step.
struct PlaneFrame {
  double half = 1.0;  // body radii
  double step = 1.0;  // body radii
};

// The inset: a square from (xi_lower, zeta_lower) with sides of side, labels every step; spans
// tell how far the finite crossings of the clones and the nominal reach along each axis (body radii).
struct InsetFrame {
  double xi_lower = 0.0;    // body radii
  double zeta_lower = 0.0;  // body radii
  double side = 1.0;        // body radii, the same on both axes
  double step = 1.0;        // body radii
  double xi_span = 0.0;     // body radii
  double zeta_span = 0.0;   // body radii
};

// The crossings have an inset when they span less than this share of the main frame's side.
constexpr double kInsetBelowShare = 1.0 / 20.0;
// The inset's side: the crossings' larger span times this (a margin about them), and no less than
// this share of the main frame's side (one clone, identical clones), so that it never shrinks to
// nothing and its labels stay readable.
constexpr double kInsetMargin = 1.3;
constexpr double kInsetLeastShare = 1.0 / 1000.0;

// The main frame: it holds every finite crossing and the capture disc.
PlaneFrame main_frame_of(const TargetPlanePicture& picture);

// The inset of the picture in the main frame, about the finite crossings of the clones and the
// nominal; none when they span kInsetBelowShare of the main frame's side or more, or when no
// clone's crossing is finite.
std::optional<InsetFrame> inset_frame_of(const TargetPlanePicture& picture, const PlaneFrame& main);

// A label step for an axis of length (any unit): 1, 2 or 5 times a power of ten, so that length
// holds at most most_steps of them.
double label_step(double length, int most_steps);

}  // namespace zorvant
