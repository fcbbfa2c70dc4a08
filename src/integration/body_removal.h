#pragma once
// Removal of bodies from the body table at the end of a step.
#include "integration/body_table.h"

namespace zorvant {

// Removes slot j: if j is a massive slot, npl first drops by one; then every slot above j moves
// down by one in pos, vel, rhel, rplan, elpla, pmass and primor; last ntot drops by one. The
// vacated top slot keeps its old contents.
void ordena(BodyTable& bodies, int j);

// Removes the slots of remlist in its order, decreasing every later entry greater than the slot
// just removed (those slots have moved down).
void remove_listed_slots(BodyTable& bodies);

}  // namespace zorvant
