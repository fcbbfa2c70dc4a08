#include "integration/perturb.h"

#include <array>
#include <cmath>

#include "integration/close_approach_log.h"
#include "integration/extrapolation.h"
#include "orbits/pericentre_passage.h"

namespace zorvant {
namespace {

constexpr int kStateSize = 12;  // components of the encounter state
constexpr int kMaxRefinements = 4;         // corrections of the moment of a closest approach
constexpr double kRefinedEnough = 1e-9;    // years (0.03 s): a correction this small ends them
constexpr int kMaxSideSubsteps = 1000;     // substeps of one integration beside the encounter's
                                           // (back to a closest approach, about the Sun alone)
constexpr double kSunOnlyArc = 0.1;        // radians: the most orbit a substep about the Sun covers

Vec3 body_position(const EncounterState& y) { return {y[6], y[7], y[8]}; }
Vec3 body_velocity(const EncounterState& y) { return {y[9], y[10], y[11]}; }
Vec3 planet_position(const EncounterState& y) { return {y[0], y[1], y[2]}; }
Vec3 planet_velocity(const EncounterState& y) { return {y[3], y[4], y[5]}; }

// The velocity change over h (years) from a body of GM gm (AU^3/yr^2) at d (AU) with D3 = |d|^3,
// less that body's indirect term (AU/yr^2): h (gm d / D^3 - indirect), component by component.
Vec3 kick(double h, double gm, const Vec3& d, double D3, const Vec3& indirect) {
  return {h * (gm * d.x / D3 - indirect.x), h * (gm * d.y / D3 - indirect.y),
          h * (gm * d.z / D3 - indirect.z)};
}

// How one encounter integration of a body with a planet ended.
enum class EncounterEnd { kStepEnd, kCollision, kCollisionDropped };

// The end of one encounter integration of a body with a planet.
struct EncounterResult {
  int planet;          // planet slot
  int body;            // body slot
  EncounterEnd end;
  Vec3 end_position;   // AU, heliocentric (not set for a dropped collision)
  Vec3 end_velocity;   // AU/yr (likewise)
};

// What one call keeps per slot while it works.
struct StepWork {
  SlotVectors kick{};          // velocity change accumulated over the step, AU/yr
  SlotVectors end_position{};  // position at the end of an encounter integration, AU
  SlotInts results_per_slot{};  // encounter end states stored for each body slot
  // The encounter results of the step, in the order made; only the first result_count are set
  // (a body meets each planet at most once: 9 planets and 11 bodies make fewer than 100).
  std::array<EncounterResult, kListCapacity> results;
  int result_count = 0;
};

// Everything the encounter integration of one body with one planet reads and writes.
struct Encounter {
  int planet;         // planet slot p
  int body;           // body slot b
  double gm;          // GM of the planet, AU^3/yr^2
  double hill;        // R_H of the planet, AU
  const double& h;    // full step, years
  const double& t;    // end of the step, years since the epoch
  const SlotValues& rhel;   // heliocentric distances, AU (the planet's is read)
  const SlotValues& rplan;  // radii, AU
  SlotInts& approach;       // approach flag per body number
};

void record_result(StepWork& work, const EncounterResult& result) {
  if (work.result_count < kListCapacity) work.results[work.result_count++] = result;
}

bool dropped_collision(const StepWork& work, int p, int b) {
  for (int k = 0; k < work.result_count; ++k) {
    const EncounterResult& r = work.results[k];
    if (r.planet == p && r.body == b && r.end == EncounterEnd::kCollisionDropped) return true;
  }
  return false;
}

// The encounter's end state becomes the body's (its velocity joins the other planets' kicks);
// for a body in several encounters in one step combine_encounters replaces this.
void store_result(const EncounterState& y, int p, int b, EncounterEnd end, StepWork& work,
                  SlotValues& rhel, IntList& enclist) {
  work.end_position[b] = body_position(y);
  work.kick[b] += body_velocity(y);
  rhel[b] = norm(body_position(y));
  if (!enclist.contains(groups::primor[b])) enclist.append(groups::primor[b]);
  ++work.results_per_slot[b];
  record_result(work, {p, b, end, body_position(y), body_velocity(y)});
}

enum class ApproachOutcome { kGoOn, kCollisionStored, kCollisionDropped };

Vec3 relative_position(const EncounterState& y) { return body_position(y) - planet_position(y); }
Vec3 relative_velocity(const EncounterState& y) { return body_velocity(y) - planet_velocity(y); }

// The time from the closest approach to the encounter state y, years, signed in physical time
// (> 0 after it). The planet-centred conic of y gives it to first order; near the edge of the Hill
// sphere the Sun's tide bends a slow body's path within the substep, so y is integrated back to
// that moment in the model itself (in substeps that shrink with the distance, as the encounter's
// do) and the conic there corrects the estimate; each correction is a few hundredths of the one
// before, and a few make the moment exact to well below a second.
double time_since_closest_approach(const Encounter& enc, const EncounterState& y,
                                   double conic_estimate) {
  EncounterState back = y;
  double x = 0.0;  // years, the moment of back relative to that of y
  double dist = 0.0;
  double since = conic_estimate;
  for (int refinement = 0; refinement < kMaxRefinements; ++refinement) {
    const double target = -since;
    for (int k = 0; k < kMaxSideSubsteps; ++k) {
      const double reach = target - x;
      const double sigma = std::copysign(
          std::fabs(enc.h) * norm(relative_position(back)) / enc.rhel[enc.planet], reach);
      if (!(std::fabs(sigma) < std::fabs(reach)) || x + sigma == x) break;
      sextra(kStateSize, sigma, kEncounterTolerance, x, back, dist);
    }
    sextra(kStateSize, target - x, kEncounterTolerance, x, back, dist);
    x = target;
    const double correction =
        pericentre_passage(enc.gm, relative_position(back), relative_velocity(back)).time_since;
    if (!std::isfinite(correction)) break;
    since += correction;
    if (std::fabs(correction) <= kRefinedEnough) break;
  }
  return since;
}

// The closest approach just passed: planet-centred conic, logged within 2.1 Hill radii, collision
// inside the planet. y: the encounter state after the substep just made; tau: local time within
// the step at that moment, years. The record's distance, speed and energy are those of the conic
// of y at its pericentre, its JDclose the moment of that closest approach: the moment of y less
// the time since the approach, which is signed in physical time and so right for steps of either
// sign.
ApproachOutcome evaluate_closest_approach(const Encounter& enc, const EncounterState& y,
                                          double tau, IntList& colpairs) {
  const double gm = enc.gm;
  const PericentrePassage conic =
      pericentre_passage(gm, relative_position(y), relative_velocity(y));
  const double energy = conic.energy;  // AU^2/yr^2
  const double q = conic.distance;     // AU
  if (!(q <= kLoggedZone * enc.hill)) return ApproachOutcome::kGoOn;

  double vp = std::sqrt(2.0 * (energy + gm / q)) / groups::cte.km_per_s_in_au_per_yr;  // km/s
  if (vp > kVpCap) vp = kVpCap;
  double shown_energy = energy;
  if (energy < -kEnergyLimit) shown_energy = -kEnergyShownBeyondLimit;
  if (energy > kEnergyLimit) shown_energy = kEnergyShownBeyondLimit;
  const double evaluated_at = (enc.t - enc.h) + tau;  // years since the epoch
  const double closest_at = evaluated_at - time_since_closest_approach(enc, y, conic.time_since);
  const double jd_close = groups::julito.epoch_jd + kDaysPerYear * closest_at;
  const int planet_code = groups::nplaini[groups::primor[enc.planet]];
  close_approach_log().write_record(jd_close, q / enc.rplan[enc.planet], vp, shown_energy,
                                    planet_code);
  if (!(q < enc.rplan[enc.planet])) return ApproachOutcome::kGoOn;

  close_approach_log().write_collision(planet_code);
  if (colpairs.contains(enc.planet) || colpairs.contains(enc.body))
    return ApproachOutcome::kCollisionDropped;
  colpairs.append(enc.planet);
  colpairs.append(enc.body);
  return ApproachOutcome::kCollisionStored;
}

// Integrates body b with planet p through the whole step from the start-of-step states.
void integrate_encounter(const Encounter& enc, const SlotVectors& pos0, const SlotVectors& vel0,
                         StepWork& work, SlotValues& rhel, IntList& colpairs, IntList& enclist,
                         IntList& closelist) {
  const int p = enc.planet, b = enc.body;
  const int body_number = groups::primor[b];
  EncounterState y = {pos0[p].x, pos0[p].y, pos0[p].z, vel0[p].x, vel0[p].y, vel0[p].z,
                      pos0[b].x, pos0[b].y, pos0[b].z, vel0[b].x, vel0[b].y, vel0[b].z};
  double tau = 0.0;                           // local time within the step, years
  double sigma = enc.h / kFirstSubstepDivisor;  // substep, years
  double dist = 0.0;                          // planet-body distance of the last evaluation, AU
  for (;;) {
    sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist);
    const Vec3 rho = body_position(y) - planet_position(y);
    const Vec3 w = body_velocity(y) - planet_velocity(y);
    const double R = norm(rho);
    double vr = dot(rho, w) / R;
    if (enc.h < 0) vr = -vr;
    if (enc.approach[body_number] == kApproaching && vr >= 0) {
      switch (evaluate_closest_approach(enc, y, tau, colpairs)) {
        case ApproachOutcome::kGoOn: break;
        case ApproachOutcome::kCollisionStored:
          store_result(y, p, b, EncounterEnd::kCollision, work, rhel, enclist);
          return;
        case ApproachOutcome::kCollisionDropped:
          record_result(work, {p, b, EncounterEnd::kCollisionDropped, {}, {}});
          return;
      }
    }
    enc.approach[body_number] = vr < 0 ? kApproaching : kReceding;
    sigma = enc.h * R / enc.rhel[p];
    // Bounded by the step: a substep that is not a number, or too small to move the local time,
    // ends the loop as one that reaches the end of the step does.
    if (!(std::fabs(tau + sigma) < std::fabs(enc.h)) || tau + sigma == tau) break;
  }
  sigma = enc.h - tau;
  sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist);
  if (dist < kCloseListZone * enc.hill && !closelist.contains(body_number))
    closelist.append(body_number);
  store_result(y, p, b, EncounterEnd::kStepEnd, work, rhel, enclist);
}

// The body of the encounter system under the Sun's attraction alone (deriv's arguments and
// layout); the planet's components stay as they are, and dist is the body's distance from the Sun.
void sun_only(double /*x: autonomous*/, const EncounterState& y, EncounterState& dydx,
              double& dist) {
  const Vec3 rb = body_position(y);
  dist = norm(rb);
  const double f = -groups::cte.sun_gm / (dist * dist * dist);
  dydx = {0, 0, 0, 0, 0, 0, y[9], y[10], y[11], f * rb.x, f * rb.y, f * rb.z};
}

// The body's motion about the Sun alone over the step h (years) from its state at the start
// (AU, AU/yr), by the extrapolation integrator, for any conic: substeps of at most h/10 and of
// kSunOnlyArc times the time r / v_escape(r) at the distance r reached.
void sun_only_motion(double h, Vec3& x, Vec3& v) {
  EncounterState y = {0, 0, 0, 0, 0, 0, x.x, x.y, x.z, v.x, v.y, v.z};
  double tau = 0.0, dist = 0.0;
  for (int k = 0; k < kMaxSideSubsteps; ++k) {
    const double r = norm(body_position(y));
    const double escape = std::sqrt(2.0 * groups::cte.sun_gm / r);  // AU/yr
    const double arc_time = kSunOnlyArc * r / escape;                // years
    const double sigma = std::copysign(std::fmin(std::fabs(h) / kFirstSubstepDivisor, arc_time), h);
    if (!(std::fabs(tau + sigma) < std::fabs(h)) || tau + sigma == tau) break;
    sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist, sun_only);
  }
  sextra(kStateSize, h - tau, kEncounterTolerance, tau, y, dist, sun_only);
  x = body_position(y);
  v = body_velocity(y);
}

// A body that came into encounter integrations with more than one planet in this step. Each
// integration followed it from the start of the step under the Sun and one planet, so each one's
// difference from the body's motion under the Sun alone is that planet's effect on it; the
// effects add (what this leaves out is second order in the planets' pulls): the end state is the
// motion about the Sun plus every such difference, and the other planets give their ordinary
// kicks. A body that collided takes the state of its collision (it leaves the table after the
// step) and the ordinary kicks of the other planets. A planet whose collision with the body was
// dropped adds nothing, as for one encounter. The accumulated kick is formed anew: each
// integration added its end velocity to it.
void combine_encounters(int b, int npl, double h, const SlotVectors& pos, const SlotVectors& pos0,
                        const SlotVectors& vel0, const SlotValues& pmass,
                        const SlotVectors& indirect, StepWork& work, SlotValues& rhel) {
  const EncounterResult* collision = nullptr;
  SlotInts met{};  // per planet slot: 1 if it took the body into an encounter integration
  for (int k = 0; k < work.result_count; ++k) {
    const EncounterResult& r = work.results[k];
    if (r.body != b) continue;
    met[r.planet] = 1;
    if (r.end == EncounterEnd::kCollision) collision = &r;
  }

  Vec3 position{}, velocity{};
  if (collision != nullptr) {
    position = collision->end_position;
    velocity = collision->end_velocity;
  } else {
    Vec3 sun_x = pos0[b], sun_v = vel0[b];
    sun_only_motion(h, sun_x, sun_v);
    position = sun_x;
    velocity = sun_v;
    for (int k = 0; k < work.result_count; ++k) {
      const EncounterResult& r = work.results[k];
      if (r.body != b || r.end != EncounterEnd::kStepEnd) continue;
      position += r.end_position - sun_x;
      velocity += r.end_velocity - sun_v;
    }
  }
  for (int p = 1; p <= npl; ++p) {
    const bool ordinary = met[p] == 0 || (collision != nullptr && p != collision->planet &&
                                          !dropped_collision(work, p, b));
    if (!ordinary) continue;
    const Vec3 d = pos[p] - pos[b];
    const double D = norm(d);
    const double D3 = D * D * D;
    velocity += kick(h, pmass[p], d, D3, indirect[p]);
  }
  work.kick[b] = velocity;
  work.end_position[b] = position;
  rhel[b] = norm(position);
}

// The Hill radius of planet slot p as hill_radius gives it, with the power of the planet's mass,
// which stays the same from step to step, formed again only when that mass or the Sun's changes.
double planet_hill_radius(int p, double gm, double rhel) {
  struct Factor { double gm = -1.0, sun_gm = -1.0, factor = 0.0; };
  static Factor cache[kMaxSlots + 1];
  Factor& c = cache[p];
  if (c.gm != gm || c.sun_gm != groups::cte.sun_gm) {
    c = {gm, groups::cte.sun_gm, hill_radius(gm, 1.0)};
  }
  return c.factor * rhel;
}

}  // namespace

void perturb(SlotVectors& pos, SlotVectors& vel, const SlotVectors& pos0, const SlotVectors& vel0,
             SlotValues& rhel, const int& ntot, const int& npl, const SlotValues& rplan,
             const SlotValues& pmass, IntList& colpairs, IntList& enclist, const double& h,
             const double& t, SlotInts& approach, IntList& closelist, const IntList& remlist) {
  enclist.item.fill(0);
  enclist.clear();
  closelist.item.fill(0);
  closelist.clear();
  colpairs.clear();
  StepWork work;
  SlotVectors indirect{};  // indirect term of each planet, AU/yr^2

  for (int p = 1; p <= npl; ++p) {
    const double gm = pmass[p];
    groups::a.planet_gm = gm;
    const double hill = planet_hill_radius(p, gm, rhel[p]);
    const double r3 = rhel[p] * rhel[p] * rhel[p];
    indirect[p] = {gm * pos[p].x / r3, gm * pos[p].y / r3, gm * pos[p].z / r3};
    const Encounter enc{p, 0, gm, hill, h, t, rhel, rplan, approach};
    for (int b = npl + 1; b <= ntot; ++b) {
      if (remlist.contains(b)) continue;
      const Vec3 d = pos[p] - pos[b];
      const double D = norm(d);
      const double D0 = norm(pos0[p] - pos0[b]);
      const double vr = dot(d, vel[p] - vel[b]) / D;
      const bool far = D > std::fabs(vr) * std::fabs(h) + kEncounterZone * hill &&
                       D0 > kEncounterZone * hill;
      // A start state that is not a number has nothing to integrate: it takes the ordinary kick,
      // which leaves it not a number as the integration would, at a fraction of the cost.
      const bool start_finite = std::isfinite(D0) && std::isfinite(norm(vel0[b])) &&
                                std::isfinite(norm(vel0[p]));
      if (far || !start_finite) {
        const double D3 = D * D * D;
        work.kick[b] += kick(h, gm, d, D3, indirect[p]);
      } else {
        Encounter body_enc = enc;
        body_enc.body = b;
        integrate_encounter(body_enc, pos0, vel0, work, rhel, colpairs, enclist, closelist);
      }
    }
  }

  for (int b = npl + 1; b <= ntot; ++b) {
    if (work.results_per_slot[b] > 1)
      combine_encounters(b, npl, h, pos, pos0, vel0, pmass, indirect, work, rhel);
    vel[b] += work.kick[b];
    if (enclist.contains(groups::primor[b])) {
      vel[b] = work.kick[b];
      pos[b] = work.end_position[b];
    }
  }

  for (int p = 1; p <= npl; ++p) {
    for (int q = p + 1; q <= npl; ++q) {
      const Vec3 d = pos[p] - pos[q];
      const double D = norm(d);
      const double D3 = D * D * D;
      vel[q] += kick(h, pmass[p], d, D3, indirect[p]);
      vel[p] += kick(h, -pmass[q], d, D3, indirect[q]);
    }
  }
}

}  // namespace zorvant
