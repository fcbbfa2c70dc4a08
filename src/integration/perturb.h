#pragma once
// The kick of the drift-kick-drift step: the planets' attraction applied to every body as velocity
// changes over the full step, and massless bodies near a planet integrated through the step together
// with it by the extrapolation integrator, with closest approaches reported as they are found.
#include "integration/approach.h"
#include "integration/body_table.h"
#include "integration/step_work.h"

namespace zorvant {

constexpr double kEncounterTolerance = 1e-10;   // sextra's tolerance, AU and AU/yr
constexpr double kFirstSubstepDivisor = 10.0;   // the first substep of an encounter is h / this
constexpr double kEncounterZone = 3.0;          // Hill radii: closer (or possibly closer) is an encounter
constexpr double kCloseListZone = 2.0;          // Hill radii: ending a step closer puts a body on closelist
constexpr double kLoggedZone = 2.1;             // Hill radii: pericentres this close are logged

// What the interaction step keeps from call to call within one run: the Hill radii's power of each
// planet's mass, which stays the same from step to step and is formed again only when the mass in
// its slot changes, and the step's working space, kept to spare its clearing at every call.
class InteractionMemory {
 public:
  // The Hill radius (AU) of the planet in slot p of GM gm (AU^3/yr^2) at rhel (AU), as
  // hill_radius gives it.
  double hill_radius_of(int p, double gm, double rhel);
  // The working space, ready for a call on slots 1..ntot.
  StepWork& fresh_work(int ntot);

 private:
  struct Factor {
    double gm = -1.0;
    double factor = 0.0;
  };
  Factor factors_[kMaxSlots + 1];
  StepWork work_;
};

// One interaction step over the full step h (years, signed); t: years since the epoch at the end
// of the step. Works on the table after the first half-step drift:
// pos, vel: heliocentric state (AU, AU/yr); vel is kicked, pos is replaced for bodies integrated
//   through an encounter, whose rhel is written; pos0, vel0: the state at the start of the step.
// colpairs: (planet slot, body slot) pairs that collided, appended. enclist: body numbers integrated
//   through an encounter. closelist: body numbers ending the step within 2 Hill radii of a planet.
//   Both are cleared on entry (all 100 entries), as is the count of colpairs.
// approach: the approach flags (in/out). remlist: slots already removed in this step; skipped.
// Every closest approach within 2.1 Hill radii goes to approaches.
// planets: whether the planets kick each other too (a run whose planets come from a planet track
// has them moved already).
enum class PlanetKicks { apply, skip };
void perturb(BodyTable& bodies, double h, double t, InteractionMemory& memory,
             ApproachSink& approaches, PlanetKicks planets = PlanetKicks::apply);

}  // namespace zorvant
