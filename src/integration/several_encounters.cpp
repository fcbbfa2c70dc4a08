#include "integration/several_encounters.h"

#include <array>
#include <cmath>

#include "integration/extrapolation.h"
#include "integration/perturb.h"

namespace zorvant {
namespace {

constexpr int kStateSize = 12;        // components of the encounter state
constexpr int kMaxSubsteps = 1000;    // substeps of the integration about the Sun alone
constexpr double kSunOnlyArc = 0.1;   // radians: the most orbit a substep about the Sun covers

Vec3 body_position(const EncounterState& y) { return {y[6], y[7], y[8]}; }
Vec3 body_velocity(const EncounterState& y) { return {y[9], y[10], y[11]}; }

// The body of the encounter system under the Sun's attraction alone (deriv's arguments and
// layout); the planet's components stay as they are, and dist is the body's distance from the Sun.
void sun_only(double /*planet_gm: no planet*/, double /*x: autonomous*/, const EncounterState& y,
              EncounterState& dydx, double& dist) {
  const Vec3 rb = body_position(y);
  dist = norm(rb);
  const double f = -kSunGm / (dist * dist * dist);
  dydx = {0, 0, 0, 0, 0, 0, y[9], y[10], y[11], f * rb.x, f * rb.y, f * rb.z};
}

// The body's motion about the Sun alone over the step h (years) from its state at the start
// (AU, AU/yr), by the extrapolation integrator, for any conic: substeps of at most h/10 and of
// kSunOnlyArc times the time r / v_escape(r) at the distance r reached.
void sun_only_motion(double h, Vec3& x, Vec3& v) {
  EncounterState y = {0, 0, 0, 0, 0, 0, x.x, x.y, x.z, v.x, v.y, v.z};
  double tau = 0.0, dist = 0.0;
  for (int k = 0; k < kMaxSubsteps; ++k) {
    const double r = norm(body_position(y));
    const double escape = std::sqrt(2.0 * kSunGm / r);  // AU/yr
    const double arc_time = kSunOnlyArc * r / escape;   // years
    const double sigma = std::copysign(std::fmin(std::fabs(h) / kFirstSubstepDivisor, arc_time), h);
    if (!(std::fabs(tau + sigma) < std::fabs(h)) || tau + sigma == tau) break;
    sextra(kStateSize, sigma, kEncounterTolerance, tau, y, dist, 0.0, sun_only);
  }
  sextra(kStateSize, h - tau, kEncounterTolerance, tau, y, dist, 0.0, sun_only);
  x = body_position(y);
  v = body_velocity(y);
}

bool dropped_collision(const StepWork& work, Slot p, Slot b) {
  for (int k = 0; k < work.result_count; ++k) {
    const EncounterResult& r = work.results[k];
    if (r.planet == p && r.body == b && r.end == EncounterEnd::kCollisionDropped) return true;
  }
  return false;
}

}  // namespace

void combine_encounters(Slot b, double h, BodyTable& bodies, StepWork& work) {
  const EncounterResult* collision = nullptr;
  std::array<bool, kMaxSlots> met{};  // per planet slot: it took the body into an encounter
  for (int k = 0; k < work.result_count; ++k) {
    const EncounterResult& r = work.results[k];
    if (r.body != b) continue;
    met[static_cast<std::size_t>(r.planet.index)] = true;
    if (r.end == EncounterEnd::kCollision) collision = &r;
  }

  Vec3 position{}, velocity{};
  if (collision != nullptr) {
    position = collision->end_position;
    velocity = collision->end_velocity;
  } else {
    Vec3 sun_x = bodies[b].pos0, sun_v = bodies[b].vel0;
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
  for (int p = 0; p < bodies.npl; ++p) {
    const bool ordinary = !met[static_cast<std::size_t>(p)] ||
                          (collision != nullptr && Slot{p} != collision->planet &&
                           !dropped_collision(work, Slot{p}, b));
    if (!ordinary) continue;
    const Vec3 d = bodies[p].pos - bodies[b].pos;
    const double D = norm(d);
    const double D3 = D * D * D;
    velocity += kick(h, bodies[p].gm, d, D3, work.indirect[static_cast<std::size_t>(p)]);
  }
  const auto j = static_cast<std::size_t>(b.index);
  work.kick[j] = velocity;
  work.end_position[j] = position;
  bodies[b].rhel = norm(position);
}

}  // namespace zorvant
