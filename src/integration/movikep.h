#pragma once
// The drift of the drift-kick-drift step: every body of the table moves on its Kepler orbit about
// the Sun, and the bodies that fall into the Sun, escape or cannot be drifted are marked leaving.
#include "integration/body_table.h"

namespace zorvant {

// Which bodies a drift leaves where they are: before the kicks those marked close (they are
// integrated through the step from its start), after them those marked encountered (already at
// the end).
enum class DriftMode { before_kicks, after_kicks };

// Kepler drift of slots first_slot..ntot - 1 of the table by dt years (all of them unless a run's
// planets come from a planet track); skips bodies marked leaving and those the mode names, and
// marks leaving the bodies it must not or cannot drift, with why in removal. Updates pos (AU), vel (AU/yr), rhel (AU),
// a (AU) and e.
void movikep(BodyTable& bodies, double dt, DriftMode mode, int first_slot = 0);

}  // namespace zorvant
