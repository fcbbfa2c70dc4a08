#pragma once
// The planets' part of a run, step by step. The asteroid is massless: nothing it does moves the
// planets, so every run of the same epoch and step sees the same planet states. A catalogue survey
// integrates them once and hands the track to each run, which then moves only its asteroid; the
// asteroid's arithmetic is exactly that of a run that moves the planets itself.
#include <array>
#include <vector>

#include "common/vec3.h"
#include "integration/perturb.h"
#include "integration/planets_at_epoch.h"

namespace zorvant {

struct PlanetTrack {
  // The nine planets at one moment, in slot order (Mercury first).
  using Planets = PlanetSnapshot;
  // The planets after the first drift of a step, with their indirect terms and Hill radii there.
  struct Middle {
    Planets planets;
    PlanetTerms terms;
  };
  double epoch_jd = 0.0;        // Julian Day of t = 0
  double h = 0.0;               // the step, years, signed
  std::vector<Planets> start;   // at the start of step k (the end of step k - 1), k = 0..steps
  std::vector<Middle> middle;   // after the first half-step drift of step k, k = 0..steps - 1

  // Steps the track covers; a run goes on by itself beyond them.
  long long steps() const { return static_cast<long long>(middle.size()); }
};

// The planets from their states at the epoch over `steps` steps of h years, as a run moves them.
// The track ends early, before the step, if a planet would leave the table in it.
PlanetTrack track_planets(const PlanetStates& at_epoch, double h, long long steps);

// The steps a run of span_years with step h (years, signed) can make: the span and the steps the
// run's end rule can add to it (kStepsBeyondSpan).
long long steps_of_span(double span_years, double h);

}  // namespace zorvant
