#pragma once
// One step of the run's scheme: half a step of Kepler drift about the Sun, the planets' kicks over
// the whole step (with encounters integrated through it), half a step of drift; then the bodies that
// collided, fell into the Sun or escaped leave the table. Used by the run and by the planet track.
#include "integration/approach.h"
#include "integration/body_table.h"
#include "integration/perturb.h"
#include "integration/planet_track.h"

namespace zorvant {

// The planets of one step taken from a planet track: at its start, and after the first drift with
// their indirect terms and Hill radii. The step then moves the massless bodies only and reads the
// planets from the track; the table's planets are not kept (an encounter may leave them at the
// middle of the step): a caller that reads them loads the track's planets first (load_planets).
struct TrackedStep {
  const PlanetTrack::Planets* start = nullptr;
  const PlanetTrack::Middle* middle = nullptr;
};

// One drift-kick-drift step of h years (signed); t: years since the epoch at the end of the step
// (TT). tracked: the planets from a track (null: the step moves them). middle: where to put the
// planets after the first drift (null: nowhere). Returns how many bodies left the table.
int drift_kick_drift(BodyTable& bodies, double h, double t, InteractionMemory& memory,
                     ApproachSink& approaches, const TrackedStep* tracked = nullptr,
                     PlanetTrack::Planets* middle = nullptr);

// The planets of the table (slots 0..8) as a track keeps them, and back.
PlanetTrack::Planets planets_of(const BodyTable& bodies);
void load_planets(const PlanetTrack::Planets& planets, BodyTable& bodies);

}  // namespace zorvant
