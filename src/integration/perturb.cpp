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
             ApproachSink& approaches, const PlanetTerms* tracked) {
  const int npl = bodies.npl, ntot = bodies.ntot();
  for (Body& body : bodies.bodies) body.encountered = body.close = false;
  bodies.collisions.clear();
  StepWork& work = memory.fresh_work(ntot);

  // Whether each start velocity is a finite number, formed once per body: |v| is finite exactly
  // when v . v is.
  std::array<bool, kMaxSlots> finite_start{};
  for (int j = 0; j < ntot; ++j) finite_start[j] = std::isfinite(dot(bodies[j].vel0, bodies[j].vel0));

  for (int p = 0; p < npl; ++p) {
    const Body& planet = bodies[p];
    const double gm = planet.gm;
    if (tracked != nullptr) {
      work.indirect[p] = tracked->indirect[static_cast<std::size_t>(p)];
      work.hill[p] = tracked->hill[static_cast<std::size_t>(p)];
    } else {
      work.hill[p] = memory.hill_radius_of(Slot{p}, gm, planet.rhel);
      const double r3 = planet.rhel * planet.rhel * planet.rhel;
      work.indirect[p] = indirect_term(gm, planet.pos, r3);
    }
    const double hill = work.hill[p];
    const double zone = kEncounterZone * hill;
    for (int b = npl; b < ntot; ++b) {
      const Body& body = bodies[b];
      if (body.leaving) continue;
      const Vec3 d = planet.pos - body.pos;
      const double D = norm(d);
      const Vec3 d0 = planet.pos0 - body.pos0;
      const double D0_squared = dot(d0, d0);
      const double vr = dot(d, planet.vel - body.vel) / D;
      const bool far = D > std::fabs(vr) * std::fabs(h) + zone && farther_than(D0_squared, d0, zone);
      // A start state that is not a number has nothing to integrate: it takes the ordinary kick,
      // which leaves it not a number as the integration would, at a fraction of the cost.
      // (|d0| is finite exactly when d0 . d0 is.)
      const bool start_finite = std::isfinite(D0_squared) && finite_start[b] && finite_start[p];
      if (far || !start_finite) {
        const double D3 = D * D * D;
        work.kick[b] += kick(h, gm, d, D3, work.indirect[p]);
      } else {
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
