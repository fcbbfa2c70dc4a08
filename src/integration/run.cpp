#include "integration/run.h"

#include <cmath>

#include "common/constants.h"
#include "integration/body_removal.h"
#include "integration/body_table.h"
#include "integration/movikep.h"
#include "integration/perturb.h"

namespace zorvant {
namespace {

constexpr double kOutputTolerance = 1e-5;  // years: how close tacc must come to the output step
constexpr int kEarthSlot = 3;              // the Earth's slot at set-up
constexpr int kAsteroidSlot = 10;          // the asteroid's slot at set-up

// The nine planets at the asteroid's epoch in slots 1..9 and the asteroid in slot 10.
void set_up_bodies(const Astelem& asteroid, const PlanetStates& planets, BodyTable& bodies) {
  bodies.npl = kPlanetCount;
  bodies.ntot = 0;
  for (int code = 1; code <= kPlanetCount; ++code) {
    const int j = ++bodies.ntot;
    const int k = code - 1;
    bodies.nplaini[j] = code;
    bodies.epochs[j] = kPlanetTableEpochJD;
    bodies.pos[j] = planets.pos[k];
    bodies.vel[j] = planets.vel[k];
    bodies.rhel[j] = planets.rhel[k];
    bodies.pmass[j] = planets.pmass[k];
    bodies.rplan[j] = planets.rplan[k];
  }
  const int j = ++bodies.ntot;
  bodies.nplaini[j] = kAsteroidBody;
  bodies.epochs[j] = asteroid.epoch;
  set_up_asteroid_slot(asteroid.a, asteroid.e, asteroid.i, asteroid.node, asteroid.peri, asteroid.M,
                       asteroid.epoch, bodies.pos[j], bodies.vel[j], bodies.rhel[j],
                       bodies.pmass[j], bodies.rplan[j]);
  for (int k = 1; k <= bodies.ntot; ++k) bodies.primor[k] = k;
}

// Puts the planets of the track into their slots 1..9.
void load_planets(const PlanetTrack::Planets& planets, BodyTable& bodies) {
  for (int k = 0; k < kPlanetCount; ++k) {
    bodies.pos[k + 1] = planets.pos[k];
    bodies.vel[k + 1] = planets.vel[k];
    bodies.rhel[k + 1] = planets.rhel[k];
  }
}

// Why the asteroid leaves the run at the end of this step (Removal::none when it stays): a
// collision of the step, or the reason the drift gave.
Removal asteroid_removal(const BodyTable& bodies) {
  if (bodies.remlist.count == 0) return Removal::none;  // the common case: nobody leaves
  for (int slot = 1; slot <= bodies.ntot; ++slot) {
    if (bodies.primor[slot] != kAsteroidBody || !bodies.remlist.contains(slot)) continue;
    for (int k = 1; k < bodies.colpairs.count; k += 2)
      if (bodies.colpairs.item[k] == slot) return Removal::inside_planet;
    return bodies.removal[slot];
  }
  return Removal::none;
}

}  // namespace

RunResult integrate_run(const RunRequest& request, const RunOutputs& outputs) {
  const double epoch_jd = request.asteroid.epoch;  // t = 0 of the run
  double h = request.grid.step;
  if (request.span_years < 0) h = -h;
  const double output_step = request.grid.output_step;

  BodyTable bodies;
  bodies.approach.fill(kApproaching);
  if (outputs.planets != nullptr && outputs.planets->epoch_jd == epoch_jd) {
    set_up_bodies(request.asteroid, *outputs.planets, bodies);
  } else {
    set_up_bodies(request.asteroid, planets_at_epoch(epoch_jd), bodies);
  }
  InteractionMemory memory;
  IgnoredApproaches ignored;
  ApproachSink& approaches = outputs.approaches != nullptr ? *outputs.approaches : ignored;
  const PlanetTrack* track =
      outputs.track != nullptr && outputs.track->epoch_jd == epoch_jd && outputs.track->h == h
          ? outputs.track
          : nullptr;
  RunResult result;
  auto write_record = [&](double t) {
    ++result.records;
    if (outputs.trajectory == nullptr) return;
    outputs.trajectory->write_record(epoch_jd + kDaysPerYear * t, bodies.pos[kEarthSlot],
                                     bodies.rhel[kEarthSlot], bodies.pos[kAsteroidSlot]);
  };

  double t = 0.0;     // years since the epoch at the end of the current step
  double tacc = 0.0;  // signed sum of the steps since the last record, years
  write_record(t);
  bodies.enclist.clear();
  bodies.closelist.clear();
  for (;;) {
    tacc = tacc + h;
    t = t + h;
    // While the track lasts the planets come from it and the step moves the asteroid alone.
    const bool tracked = track != nullptr && result.steps < track->steps();
    const int first_moved = tracked ? bodies.npl + 1 : 1;
    bodies.remlist.clear();
    bodies.colpairs.clear();
    bodies.pos0 = bodies.pos;
    bodies.vel0 = bodies.vel;
    movikep(bodies, h / 2, DriftMode::before_kicks, first_moved);
    if (tracked) load_planets(track->middle[static_cast<std::size_t>(result.steps)], bodies);
    perturb(bodies, h, t, memory, approaches, tracked ? PlanetKicks::skip : PlanetKicks::apply);
    movikep(bodies, h / 2, DriftMode::after_kicks, first_moved);
    if (tracked) load_planets(track->start[static_cast<std::size_t>(result.steps) + 1], bodies);
    ++result.steps;
    for (int k = 1; k < bodies.colpairs.count; k += 2)
      if (!bodies.remlist.contains(bodies.colpairs.item[k]))
        bodies.remlist.append(bodies.colpairs.item[k]);
    if (const Removal removal = asteroid_removal(bodies); removal != Removal::none) {
      result.removal = removal;
      result.removal_jd = epoch_jd + kDaysPerYear * t;
    }
    remove_listed_slots(bodies);

    const bool output_due = h >= 0 ? std::fabs(tacc - std::fabs(output_step)) < kOutputTolerance
                                   : std::fabs(tacc + std::fabs(output_step)) < kOutputTolerance;
    if (outputs.stop != nullptr && outputs.stop->load(std::memory_order_relaxed) != 0) {
      if (output_due) write_record(t);
      result.outcome = RunOutcome::stopped;
      break;
    }
    if (output_due) {
      write_record(t);
      tacc = 0.0;
      continue;
    }
    if (bodies.ntot <= kPlanetCount) break;  // the asteroid is gone
    const bool span_left = h >= 0 ? (request.span_years - t) > 0 : (t - request.span_years) > 0;
    if (!span_left) break;
  }
  result.last_jd = epoch_jd + kDaysPerYear * t;
  return result;
}

}  // namespace zorvant
