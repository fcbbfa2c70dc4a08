#pragma once
// The kick of the drift-kick-drift step: the planets' attraction applied to every body as velocity
// changes over the full step, and massless bodies near a planet integrated through the step together
// with it by the extrapolation integrator, with closest approaches reported as they are found.
#include "integration/approach.h"
#include "integration/body_table.h"
#include "integration/step_work.h"
#include "orbits/planets.h"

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
  double hill_radius_of(Slot p, double gm, double rhel);
  // The working space, ready for a call on the massless bodies in slots npl..ntot - 1.
  StepWork& fresh_work(int npl, int ntot);
  // The working space of the last call (its planets' indirect terms and Hill radii, formed by a call
  // on the table's own planets).
  const StepWork& work() const { return work_; }

 private:
  struct Factor {
    double gm = -1.0;
    double factor = 0.0;
  };
  Factor factors_[kMaxSlots];
  StepWork work_;
};

// The planets' terms of one step as a planet track keeps them (slots 0..8): their indirect terms
// (AU/yr^2) and Hill radii (AU) after the step's first drift.
struct PlanetTerms {
  std::array<Vec3, kPlanetCount> indirect{};
  std::array<double, kPlanetCount> hill{};
};

// The nine planets at one moment, in slot order (Mercury first).
struct PlanetSnapshot {
  std::array<Vec3, kPlanetCount> pos{};      // heliocentric ecliptic positions, AU
  std::array<Vec3, kPlanetCount> vel{};      // velocities, AU/yr
  std::array<double, kPlanetCount> rhel{};   // heliocentric distances, AU
};

// The planets of one step as a planet track holds them. The interaction step reads them from here
// and leaves the table's planets as they are, except that before an encounter it loads these
// states into the table (pos, vel and rhel after the first drift, pos0 and vel0 at the start),
// where the encounter's integration reads them.
struct TrackedPlanets {
  const PlanetSnapshot* start = nullptr;   // at the start of the step
  const PlanetSnapshot* middle = nullptr;  // after the step's first drift
  const PlanetTerms* terms = nullptr;      // their indirect terms and Hill radii there
};

// One interaction step over the full step h (years, signed); t: years since the epoch at the end
// of the step (TT). Works on the table after the first half-step drift:
// pos, vel: heliocentric state (AU, AU/yr); vel is kicked, pos is replaced for bodies integrated
//   through an encounter, whose rhel is written; pos0, vel0: the state at the start of the step.
// collisions: the (planet, body) pairs that collided, appended. encountered: set for the bodies
//   integrated through an encounter; close: set for those ending the step within 2 Hill radii of
//   a planet. Both marks are cleared on entry, as are the collisions.
// approach: the approach flags (in/out). Bodies marked leaving are skipped.
// Every closest approach within 2.1 Hill radii goes to approaches.
// tracked: the planets and their terms from a planet track, whose planets are moved already; the
// planets then do not kick each other, and the table's planets are read only through an encounter.
// Null: the planets are those of the table, the terms are formed here and the planets kick each
// other.
void perturb(BodyTable& bodies, double h, double t, InteractionMemory& memory,
             ApproachSink& approaches, const TrackedPlanets* tracked = nullptr);

}  // namespace zorvant
