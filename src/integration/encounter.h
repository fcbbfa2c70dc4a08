#pragma once
// The encounter integration of one massless body with one planet through a whole step, from the
// start-of-step states, in substeps that shrink with the distance; its closest approach evaluated
// on the planet-centred conic and reported. Inside the interaction step only.
#include "integration/approach.h"
#include "integration/body_table.h"
#include "integration/step_work.h"

namespace zorvant {

// One encounter: body slot `body` with planet slot `planet`.
struct Encounter {
  Slot planet;
  Slot body;
  double gm;       // GM of the planet, AU^3/yr^2
  double hill;     // R_H of the planet, AU
  double h;        // full step, years
  double t;        // end of the step, years since the epoch
};

// Integrates the encounter through the step. The end state (or that of a collision) is stored in
// work and the body's rhel; the body's marks (encountered, close) and approach flag and the table's
// collisions are updated; closest approaches within 2.1 Hill radii go to approaches.
void integrate_encounter(const Encounter& enc, BodyTable& bodies, StepWork& work,
                         ApproachSink& approaches);

}  // namespace zorvant
