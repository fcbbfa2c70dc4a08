#pragma once
// A body taken into encounter integrations with more than one planet in one step. Inside the
// interaction step only.
#include "integration/body_table.h"
#include "integration/step_work.h"

namespace zorvant {

// Each integration followed body slot b from the start of the step under the Sun and one planet,
// so each one's difference from the body's motion under the Sun alone is that planet's effect on
// it; the effects add (what this leaves out is second order in the planets' pulls): the end state
// is the motion about the Sun plus every such difference, and the other planets give their
// ordinary kicks. A body that collided takes the state of its collision (it leaves the table after
// the step) and the ordinary kicks of the other planets. A planet whose collision with the body was
// dropped adds nothing, as for one encounter. The accumulated kick of b is formed anew (each
// integration added its end velocity to it), its end position set, its rhel written. h: the full
// step, years.
void combine_encounters(Slot b, double h, BodyTable& bodies, StepWork& work);

}  // namespace zorvant
