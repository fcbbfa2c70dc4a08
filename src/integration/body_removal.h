#pragma once
// Removal of bodies from the body table at the end of a step.
#include "integration/body_table.h"

namespace zorvant {

// Marks leaving the body of every collided pair (the planet stays).
void collided_bodies_leave(BodyTable& bodies);

// Erases the records of the bodies marked leaving (kept in `left`, in slot order); the slots above
// each move down, npl drops by the massive bodies erased. Returns how many left.
int remove_leaving(BodyTable& bodies);

}  // namespace zorvant
