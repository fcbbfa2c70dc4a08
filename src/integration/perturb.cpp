#include "integration/perturb.h"

#include <cmath>

#include "integration/encounter.h"
#include "integration/model.h"
#include "integration/several_encounters.h"
#include "integration/step_work.h"

namespace zorvant {
namespace {

// A hair of relative width about the edge of a zone: squared distances this far from the squared
// edge decide the comparison of the distances themselves, as the correctly rounded square root
// moves a value by far less.
constexpr double kEdgeHair = 1e-9;

// |v| > limit for v = a difference of positions (AU) and limit (AU), decided on squares away
// from the edge; at the edge (and for values that are not numbers) by the exact comparison.
bool farther_than(double squared, const Vec3& v, double limit) {
  const double edge = limit * limit;
  if (squared > edge * (1.0 + kEdgeHair)) return true;
  if (squared < edge * (1.0 - kEdgeHair)) return false;
  return norm(v) > limit;
}

// |vr| |h| + zone < D for the radial speed vr = radial / D (AU/yr) of a body at distance D (AU)
// from a planet: whether the body stays outside the zone (AU) over a step of abs_h years. Away
// from the edge it is decided without the division, on D (D - zone) - |radial| abs_h, whose
// rounding stays far inside the hair; at the edge (and for values that are not numbers) by the
// exact comparison.
bool beyond_reach(double D, double radial, double abs_h, double zone) {
  const double reach = std::fabs(radial) * abs_h;
  const double margin = D * (D - zone) - reach;
  const double hair = kEdgeHair * (D * D + zone * D + reach);
  if (margin > hair) return true;
  if (margin < -hair) return false;
  return D > std::fabs(radial / D) * abs_h + zone;
}

// The table's planets and the work's terms as the track holds them in this step, for an
// encounter's integration.
void load_tracked_planets(const TrackedPlanets& tracked, BodyTable& bodies, StepWork& work) {
  for (std::size_t k = 0; k < kPlanetCount; ++k) {
    work.indirect[k] = tracked.terms->indirect[k];
    work.hill[k] = tracked.terms->hill[k];
  }
  for (int p = 0; p < kPlanetCount; ++p) {
    Body& planet = bodies[p];
    planet.pos = tracked.middle->pos[static_cast<std::size_t>(p)];
    planet.vel = tracked.middle->vel[static_cast<std::size_t>(p)];
    planet.rhel = tracked.middle->rhel[static_cast<std::size_t>(p)];
    planet.pos0 = tracked.start->pos[static_cast<std::size_t>(p)];
    planet.vel0 = tracked.start->vel[static_cast<std::size_t>(p)];
  }
}

}  // namespace

double InteractionMemory::hill_radius_of(Slot p, double gm, double rhel) {
  Factor& f = factors_[p.index];
  if (f.gm != gm) f = {gm, hill_radius(gm, 1.0)};
  return f.factor * rhel;
}

StepWork& InteractionMemory::fresh_work(int ntot) {
  work_.begin(ntot);
  return work_;
}

void perturb(BodyTable& bodies, double h, double t, InteractionMemory& memory,
             ApproachSink& approaches, const TrackedPlanets* tracked) {
  const int npl = bodies.npl, ntot = bodies.ntot();
  for (Body& body : bodies.bodies) body.encountered = body.close = false;
  bodies.collisions.clear();
  StepWork& work = memory.fresh_work(ntot);
  bool table_holds_planets = tracked == nullptr;
  const double abs_h = std::fabs(h);

  // Whether a start velocity is a finite number (|v| is finite exactly when v . v is).
  auto finite_start = [](const Vec3& vel0) { return std::isfinite(dot(vel0, vel0)); };

  for (int p = 0; p < npl; ++p) {
    const Body& planet = bodies[p];
    const double gm = planet.gm;
    const auto k = static_cast<std::size_t>(p);
    if (tracked == nullptr) {
      work.hill[k] = memory.hill_radius_of(Slot{p}, gm, planet.rhel);
      const double r3 = planet.rhel * planet.rhel * planet.rhel;
      work.indirect[k] = indirect_term(gm, planet.pos, r3);
    }
    // The track's terms are read where it keeps them (and copied to the work for an encounter).
    const Vec3& indirect = tracked != nullptr ? tracked->terms->indirect[k] : work.indirect[k];
    const double hill = tracked != nullptr ? tracked->terms->hill[k] : work.hill[k];
    const Vec3& pos = tracked != nullptr ? tracked->middle->pos[k] : planet.pos;
    const Vec3& vel = tracked != nullptr ? tracked->middle->vel[k] : planet.vel;
    const Vec3& pos0 = tracked != nullptr ? tracked->start->pos[k] : planet.pos0;
    const Vec3& vel0 = tracked != nullptr ? tracked->start->vel[k] : planet.vel0;
    const double zone = kEncounterZone * hill;
    for (int b = npl; b < ntot; ++b) {
      const Body& body = bodies[b];
      if (body.leaving) continue;
      const Vec3 d = pos - body.pos;
      const double D = norm(d);
      const Vec3 d0 = pos0 - body.pos0;
      const double D0_squared = dot(d0, d0);
      const double radial = dot(d, vel - body.vel);
      const bool far = beyond_reach(D, radial, abs_h, zone) && farther_than(D0_squared, d0, zone);
      // A start state that is not a number has nothing to integrate: it takes the ordinary kick,
      // which leaves it not a number as the integration would, at a fraction of the cost.
      // (|d0| is finite exactly when d0 . d0 is.)
      if (far || !(std::isfinite(D0_squared) && finite_start(body.vel0) && finite_start(vel0))) {
        const double D3 = D * D * D;
        work.kick[b] += kick(h, gm, d, D3, indirect);
      } else {
        if (!table_holds_planets) {
          load_tracked_planets(*tracked, bodies, work);
          table_holds_planets = true;
        }
        integrate_encounter({Slot{p}, Slot{b}, gm, hill, h, t}, bodies, work, approaches);
      }
    }
  }
  for (int b = npl; b < ntot; ++b) {
    if (work.results_per_slot[b] > 1) combine_encounters(Slot{b}, h, bodies, work);
    Body& body = bodies[b];
    body.vel += work.kick[b];
    if (body.encountered) {
      body.vel = work.kick[b];
      body.pos = work.end_position[b];
    }
  }

  if (tracked != nullptr) return;
  for (int p = 0; p < npl; ++p) {
    for (int q = p + 1; q < npl; ++q) {
      const Vec3 d = bodies[p].pos - bodies[q].pos;
      const double D = norm(d);
      const double D3 = D * D * D;
      bodies[q].vel += kick(h, bodies[p].gm, d, D3, work.indirect[p]);
      bodies[p].vel += kick(h, -bodies[q].gm, d, D3, work.indirect[q]);
    }
  }
}

}  // namespace zorvant
