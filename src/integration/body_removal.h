#pragma once
// Removal of bodies from the body table at the end of a step.
#include "integration/model.h"

namespace zorvant {

// Removes slot j: if j is a massive slot, unir.npl first drops by one; then every slot above j
// moves down by one in pos (AU), vel (AU/yr), rhel (AU), rplan (AU), elpla, pmass and primor;
// last unir.ntot drops by one. The vacated top slot keeps its old contents.
void ordena(int j, SlotVectors& pos, SlotVectors& vel, SlotValues& rhel, SlotValues& rplan);

// Removes the slots of remlist in its order, decreasing every later entry greater than the slot
// just removed (those slots have moved down).
void remove_listed_slots(IntList& remlist, SlotVectors& pos, SlotVectors& vel, SlotValues& rhel,
                         SlotValues& rplan);

}  // namespace zorvant
