#pragma once
// The kick of the drift-kick-drift step: the planets' attraction applied to every body as velocity
// changes over the full step, and massless bodies near a planet integrated through the step together
// with it by the extrapolation integrator, with closest approaches logged to the close-approach file.
#include "integration/model.h"

namespace zorvant {

constexpr double kEncounterTolerance = 1e-10;   // sextra's tolerance, AU and AU/yr
constexpr double kFirstSubstepDivisor = 10.0;   // the first substep of an encounter is h / this
constexpr double kEncounterZone = 3.0;          // Hill radii: closer (or possibly closer) is an encounter
constexpr double kCloseListZone = 2.0;          // Hill radii: ending a step closer puts a body on closelist
constexpr double kLoggedZone = 2.1;             // Hill radii: pericentres this close are logged
constexpr float kVpCap = 99.99f;                // km/s: largest speed the log shows (single precision)
constexpr float kEnergyLimit = 99.9f;           // AU^2/yr^2: energies beyond +-this are shown as
constexpr float kEnergyShownBeyondLimit = 99.999f;  // +-this (single precision)

constexpr int kApproaching = -1;  // approach flag: approaching in the direction of integration
constexpr int kReceding = +1;     // approach flag: receding

// One interaction step over the full step h (years, signed).
// pos, vel: heliocentric state after the first half-step drift (AU, AU/yr); vel is kicked, pos is
//   replaced for bodies integrated through an encounter.
// pos0, vel0: state at the start of the step. rhel: heliocentric distances (AU), read for planets,
//   written for encountered bodies. ntot, npl: bodies in the table and massive ones (slots 1..npl).
// rplan: radius per slot (AU); pmass: GM per slot (AU^3/yr^2).
// colpairs: (planet slot, body slot) pairs that collided, appended. enclist: body numbers integrated
//   through an encounter. closelist: body numbers ending the step within 2 Hill radii of a planet.
//   Both are cleared on entry (all 100 entries), as is the count of colpairs.
// t: years since the epoch at the end of the step. approach: approach flag per body number (in/out).
// remlist: slots already removed in this step; they are skipped.
// A body integrated with several planets in one step takes its motion about the Sun plus each
// integration's difference from it (the planets' effects added), or the state of its collision.
// Sets groups::a for deriv and writes approaches to close_approach_log() and the console; the
// JDclose of an approach is the moment of its closest approach.
void perturb(SlotVectors& pos, SlotVectors& vel, const SlotVectors& pos0, const SlotVectors& vel0,
             SlotValues& rhel, const int& ntot, const int& npl, const SlotValues& rplan,
             const SlotValues& pmass, IntList& colpairs, IntList& enclist, const double& h,
             const double& t, SlotInts& approach, IntList& closelist, const IntList& remlist);

}  // namespace zorvant
