#include "integration/run.h"

#include <cmath>

#include "dialogue/console_output.h"
#include "dialogue/trajectory_file.h"
#include "integration/body_removal.h"
#include "integration/close_approach_log.h"
#include "integration/model.h"
#include "integration/perturb.h"
#include "integration/time_grid.h"
#include "orbits/planets.h"

namespace zorvant {
namespace {

constexpr double kOutputTolerance = 1e-5;  // years: how close tacc must come to the output step
constexpr int kEarthSlot = 3;                   // the Earth's slot at set-up
constexpr int kAsteroidSlot = 10;               // the asteroid's slot at set-up

// The run's part of the body table and the step's working copies and lists.
struct RunState {
  SlotVectors pos{}, vel{};    // heliocentric ecliptic state, AU and AU/yr
  SlotVectors pos0{}, vel0{};  // the state at the start of the step
  SlotValues rhel{};           // heliocentric distances, AU
  SlotValues rplan{};          // radii, AU
  SlotValues epochs{};         // JD of each slot's initial state
  SlotInts approach{};         // approach flag per body number
  IntList remlist, colpairs, enclist, closelist;
};

// The nine planets from the planet table (at its epoch) and the asteroid (at its own epoch), then
// the planets brought to the asteroid's epoch.
void set_up_bodies(const Astelem& asteroid, RunState& s) {
  auto& unir = groups::unir;
  unir.npl = kPlanetCount;
  unir.ntot = 0;
  for (int code = 1; code <= kPlanetCount; ++code) {
    const int j = unir.ntot + 1;
    unir.ntot = j;
    groups::nplaini[j] = code;
    s.epochs[j] = kPlanetTableEpochJD;
    set_up_planet_slot(code, s.pos[j], s.vel[j], s.rhel[j], groups::pmass[j], s.rplan[j]);
  }
  const int j = unir.ntot + 1;
  unir.ntot = j;
  groups::nplaini[j] = kAsteroidBody;
  s.epochs[j] = groups::julito.epoch_jd;
  set_up_asteroid_slot(asteroid.a, asteroid.e, asteroid.i, asteroid.node, asteroid.peri, asteroid.M,
                       groups::julito.epoch_jd, s.pos[j], s.vel[j], s.rhel[j], groups::pmass[j],
                       s.rplan[j]);
  for (int k = 1; k <= unir.ntot; ++k) groups::primor[k] = k;
  lleva(s.pos, s.vel, s.rhel, s.epochs, kPlanetTableEpochJD);
}

void write_record(TrajectoryFile& trajectory, double t, const RunState& s) {
  trajectory.write_record(t, s.pos[kEarthSlot], s.rhel[kEarthSlot], s.pos[kAsteroidSlot]);
}

// The steps from t = 0 until the span is covered, the asteroid is gone or a stop is asked for.
// Returns the time reached, years since the epoch.
double integrate(double span, double h, double output_step, TrajectoryFile& trajectory, RunState& s,
                 const std::atomic<int>* stop) {
  auto& unir = groups::unir;
  double t = 0.0;     // years since the epoch at the end of the current step
  double tacc = 0.0;  // signed sum of the steps since the last record, years
  write_record(trajectory, t, s);
  s.enclist.clear();
  s.closelist.clear();
  for (;;) {
    tacc = tacc + h;
    t = t + h;
    s.remlist.clear();
    s.colpairs.clear();
    s.pos0 = s.pos;
    s.vel0 = s.vel;
    movikep(unir.ntot, h / 2, s.pos, s.vel, s.rhel, groups::elpla.a, groups::elpla.e, s.remlist,
            s.enclist, groups::pmass, s.closelist, 1, t);
    perturb(s.pos, s.vel, s.pos0, s.vel0, s.rhel, unir.ntot, unir.npl, s.rplan, groups::pmass,
            s.colpairs, s.enclist, h, t, s.approach, s.closelist, s.remlist);
    movikep(unir.ntot, h / 2, s.pos, s.vel, s.rhel, groups::elpla.a, groups::elpla.e, s.remlist,
            s.enclist, groups::pmass, s.closelist, 2, t);
    for (int k = 1; k < s.colpairs.count; k += 2)
      if (!s.remlist.contains(s.colpairs.item[k])) s.remlist.append(s.colpairs.item[k]);
    remove_listed_slots(s.remlist, s.pos, s.vel, s.rhel, s.rplan);

    const bool output_due = h >= 0 ? std::fabs(tacc - std::fabs(output_step)) < kOutputTolerance
                                   : std::fabs(tacc + std::fabs(output_step)) < kOutputTolerance;
    if (stop != nullptr && stop->load(std::memory_order_relaxed) != 0) {
      if (output_due) write_record(trajectory, t, s);
      return t;
    }
    if (output_due) {
      write_record(trajectory, t, s);
      tacc = 0.0;
      continue;
    }
    if (unir.ntot <= kPlanetCount) return t;  // the asteroid is gone
    const bool span_left = h >= 0 ? (span - t) > 0 : (t - span) > 0;
    if (!span_left) return t;
  }
}

}  // namespace

RunResult make_run(const RunRequest& request, PlotData& plot, const std::atomic<int>* stop) {
  RunState s;
  set_span_independent_constants();
  s.approach.fill(kApproaching);
  groups::julito.epoch_jd = request.asteroid.epoch;
  const TimeGrid grid = time_grid(request.span_years, request.requested_step_years);

  // Both files are made the run's own (opened and locked against a second copy of the program)
  // before either is changed or anything is announced: a run that cannot have them changes no
  // file and is never reported as going on.
  TrajectoryFile trajectory;
  CloseApproachLog& log = close_approach_log();
  using Claim = OutputTextFile::Claim;
  if (trajectory.claim(request.xyz_name) != Claim::claimed) return {};
  if (log.claim(request.clo_name) != Claim::claimed) {
    trajectory.release();
    return {};
  }
  // The log first: a header it cannot take is cut away again, while the trajectory's emptying
  // cannot be undone.
  if (!log.begin()) {
    trajectory.release();
    return {};
  }
  if (!trajectory.begin()) {
    log.close();
    return {};
  }

  ConsoleLine()
      .text("...numerical integration going on with output ")
      .number(grid.output_step)
      .text(" years")
      .write();
  double h = grid.step;
  if (request.span_years < 0) h = -h;
  set_remaining_constants();

  set_up_bodies(request.asteroid, s);
  const double t_reached = integrate(request.span_years, h, grid.output_step, trajectory, s, stop);

  log.close();
  trajectory.close();
  RunResult result;
  result.last_jd = groups::julito.epoch_jd + kDaysPerYear * t_reached;
  if (stop != nullptr && stop->load() != 0) {
    result.outcome = RunOutcome::stopped;
    return result;
  }
  read_trajectory(request.xyz_name, plot);
  result.outcome = RunOutcome::finished;
  return result;
}

}  // namespace zorvant
