#include "integration/encounter.h"

#include <cmath>

#include "integration/extrapolation.h"
#include "integration/perturb.h"
#include "orbits/pericentre_passage.h"

namespace zorvant {
namespace {

constexpr int kStateSize = 12;           // components of the encounter state
constexpr int kMaxRefinements = 4;       // corrections of the moment of a closest approach
constexpr double kRefinedEnough = 1e-9;  // years (0.03 s): a correction this small ends them
constexpr int kMaxBackSubsteps = 1000;   // substeps of the integration back to a closest approach

Vec3 body_position(const EncounterState& y) { return {y[6], y[7], y[8]}; }
Vec3 body_velocity(const EncounterState& y) { return {y[9], y[10], y[11]}; }
Vec3 planet_position(const EncounterState& y) { return {y[0], y[1], y[2]}; }
Vec3 planet_velocity(const EncounterState& y) { return {y[3], y[4], y[5]}; }
Vec3 relative_position(const EncounterState& y) { return body_position(y) - planet_position(y); }
Vec3 relative_velocity(const EncounterState& y) { return body_velocity(y) - planet_velocity(y); }

// The encounter's end state becomes the body's (its velocity joins the other planets' kicks);
// for a body in several encounters in one step combine_encounters replaces this.
void store_result(const EncounterState& y, Slot p, Slot b, EncounterEnd end, BodyTable& bodies,
                  StepWork& work) {
  const auto j = static_cast<std::size_t>(b.index);
  work.end_position[j] = body_position(y);
  work.kick[j] += body_velocity(y);
  bodies[b].rhel = norm(body_position(y));
  bodies[b].encountered = true;
  ++work.results_per_slot[j];
  work.record({p, b, end, body_position(y), body_velocity(y)});
}

enum class ApproachOutcome { kGoOn, kCollisionStored, kCollisionDropped };

// The time from the closest approach to the encounter state y, years, signed in physical time
// (> 0 after it). The planet-centred conic of y gives it to first order; near the edge of the Hill
// sphere the Sun's tide bends a slow body's path within the substep, so y is integrated back to
// that moment in the model itself (in substeps that shrink with the distance, as the encounter's
// do) and the conic there corrects the estimate; each correction is a few hundredths of the one
// before, and a few make the moment exact to well below a second.
double time_since_closest_approach(const Encounter& enc, const BodyTable& bodies,
                                   const EncounterState& y, double conic_estimate) {
  EncounterState back = y;
  double x = 0.0;  // years, the moment of back relative to that of y
  double dist = 0.0;
  double since = conic_estimate;
  for (int refinement = 0; refinement < kMaxRefinements; ++refinement) {
    const double target = -since;
    for (int k = 0; k < kMaxBackSubsteps; ++k) {
      const double reach = target - x;
      const double sigma = std::copysign(
          std::fabs(enc.h) * norm(relative_position(back)) / bodies[enc.planet].rhel, reach);
      if (!(std::fabs(sigma) < std::fabs(reach)) || x + sigma == x) break;
      sextra(kStateSize, sigma, kEncounterTolerance, x, back, dist, enc.gm);
    }
    sextra(kStateSize, target - x, kEncounterTolerance, x, back, dist, enc.gm);
    x = target;
    const double correction =
        pericentre_passage(enc.gm, relative_position(back), relative_velocity(back)).time_since;
    if (!std::isfinite(correction)) break;
    since += correction;
    if (std::fabs(correction) <= kRefinedEnough) break;
  }
  return since;
}

// The closest approach just passed: planet-centred conic, reported within 2.1 Hill radii, collision
// inside the planet. y: the encounter state after the substep just made; tau: local time within
// the step at that moment, years. The distance, speed and energy are those of the conic of y at
// its pericentre, the moment that of that closest approach: the moment of y less the time since
// the approach, which is signed in physical time and so right for steps of either sign.
ApproachOutcome evaluate_closest_approach(const Encounter& enc, BodyTable& bodies,
                                          const EncounterState& y, double tau,
                                          ApproachSink& approaches) {
  const double gm = enc.gm;
  const PericentrePassage conic =
      pericentre_passage(gm, relative_position(y), relative_velocity(y));
  const double energy = conic.energy;  // AU^2/yr^2
  const double q = conic.distance;     // AU
  if (!(q <= kLoggedZone * enc.hill)) return ApproachOutcome::kGoOn;

  Approach found;
  found.speed_km_s = std::sqrt(2.0 * (energy + gm / q)) / kKmPerSecInAuPerYear;
  found.energy = energy;
  const double evaluated_at = (enc.t - enc.h) + tau;  // years since the epoch
  found.t_years = evaluated_at - time_since_closest_approach(enc, bodies, y, conic.time_since);
  found.distance_au = q;
  found.planet_radius_au = bodies[enc.planet].radius;
  found.planet_code = bodies[enc.planet].planet_code;
  found.collision = q < bodies[enc.planet].radius;
  approaches.approach(found);
  if (!found.collision) return ApproachOutcome::kGoOn;

  // One collision per planet and per body in a step: a second one is dropped.
  for (const CollidedPair& pair : bodies.collisions)
    if (pair.planet == enc.planet || pair.body == enc.body) return ApproachOutcome::kCollisionDropped;
  bodies.collisions.push_back({enc.planet, enc.body});
  return ApproachOutcome::kCollisionStored;
}

}  // namespace

void integrate_encounter(const Encounter& enc, BodyTable& bodies, StepWork& work,
                         ApproachSink& approaches) {
  const Slot p = enc.planet, b = enc.body;
  const Body& planet = bodies[p];
  Body& body = bodies[b];
  ApproachFlag& approach = body.approach;
  EncounterState y = {planet.pos0.x, planet.pos0.y, planet.pos0.z,
                      planet.vel0.x, planet.vel0.y, planet.vel0.z,
                      body.pos0.x,   body.pos0.y,   body.pos0.z,
                      body.vel0.x,   body.vel0.y,   body.vel0.z};
  double tau = 0.0;                             // local time within the step, years
  double sigma = enc.h / kFirstSubstepDivisor;  // substep, years
  double dist = 0.0;                            // planet-body distance of the last evaluation, AU
  for (;;) {
    sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist, enc.gm);
    const Vec3 rho = body_position(y) - planet_position(y);
    const Vec3 w = body_velocity(y) - planet_velocity(y);
    const double R = norm(rho);
    double vr = dot(rho, w) / R;
    if (enc.h < 0) vr = -vr;
    if (approach == ApproachFlag::approaching && vr >= 0) {
      switch (evaluate_closest_approach(enc, bodies, y, tau, approaches)) {
        case ApproachOutcome::kGoOn: break;
        case ApproachOutcome::kCollisionStored:
          store_result(y, p, b, EncounterEnd::kCollision, bodies, work);
          return;
        case ApproachOutcome::kCollisionDropped:
          work.record({p, b, EncounterEnd::kCollisionDropped, {}, {}});
          return;
      }
    }
    approach = vr < 0 ? ApproachFlag::approaching : ApproachFlag::receding;
    sigma = enc.h * R / bodies[p].rhel;
    // Bounded by the step: a substep that is not a number, or too small to move the local time,
    // ends the loop as one that reaches the end of the step does.
    if (!(std::fabs(tau + sigma) < std::fabs(enc.h)) || tau + sigma == tau) break;
  }
  sigma = enc.h - tau;
  sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist, enc.gm);
  if (dist < kCloseListZone * enc.hill) body.close = true;
  store_result(y, p, b, EncounterEnd::kStepEnd, bodies, work);
}

}  // namespace zorvant
