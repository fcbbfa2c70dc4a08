#include "integration/perturb.h"

#include <cmath>

#include "integration/encounter.h"
#include "integration/model.h"
#include "integration/several_encounters.h"
#include "integration/step_work.h"

namespace zorvant {

double InteractionMemory::hill_radius_of(int p, double gm, double rhel) {
  Factor& f = factors_[p];
  if (f.gm != gm) f = {gm, hill_radius(gm, 1.0)};
  return f.factor * rhel;
}

StepWork& InteractionMemory::fresh_work(int ntot) {
  work_.begin(ntot);
  return work_;
}

void perturb(BodyTable& bodies, double h, double t, InteractionMemory& memory,
             ApproachSink& approaches, PlanetKicks planets) {
  auto& pos = bodies.pos;
  auto& vel = bodies.vel;
  const auto& pos0 = bodies.pos0;
  const auto& vel0 = bodies.vel0;
  const auto& rhel = bodies.rhel;
  const auto& pmass = bodies.pmass;
  const int npl = bodies.npl, ntot = bodies.ntot;
  bodies.enclist.item.fill(0);
  bodies.enclist.clear();
  bodies.closelist.item.fill(0);
  bodies.closelist.clear();
  bodies.colpairs.clear();
  StepWork& work = memory.fresh_work(ntot);

  for (int p = 1; p <= npl; ++p) {
    const double gm = pmass[p];
    const double hill = memory.hill_radius_of(p, gm, rhel[p]);
    const double r3 = rhel[p] * rhel[p] * rhel[p];
    work.indirect[p] = {gm * pos[p].x / r3, gm * pos[p].y / r3, gm * pos[p].z / r3};
    for (int b = npl + 1; b <= ntot; ++b) {
      if (bodies.remlist.contains(b)) continue;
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
        work.kick[b] += kick(h, gm, d, D3, work.indirect[p]);
      } else {
        integrate_encounter({p, b, gm, hill, h, t}, bodies, work, approaches);
      }
    }
  }

  for (int b = npl + 1; b <= ntot; ++b) {
    if (work.results_per_slot[b] > 1) combine_encounters(b, h, bodies, work);
    vel[b] += work.kick[b];
    if (bodies.enclist.contains(bodies.primor[b])) {
      vel[b] = work.kick[b];
      pos[b] = work.end_position[b];
    }
  }

  if (planets == PlanetKicks::skip) return;
  for (int p = 1; p <= npl; ++p) {
    for (int q = p + 1; q <= npl; ++q) {
      const Vec3 d = pos[p] - pos[q];
      const double D = norm(d);
      const double D3 = D * D * D;
      vel[q] += kick(h, pmass[p], d, D3, work.indirect[p]);
      vel[p] += kick(h, -pmass[q], d, D3, work.indirect[q]);
    }
  }
}

}  // namespace zorvant
