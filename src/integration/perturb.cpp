#include "integration/perturb.h"

#include <cmath>

#include "integration/encounter.h"
#include "integration/encounter_screen.h"
#include "integration/model.h"
#include "integration/several_encounters.h"
#include "integration/step_work.h"

namespace zorvant {
namespace {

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

StepWork& InteractionMemory::fresh_work(int npl, int ntot) {
  work_.begin(npl, ntot);
  return work_;
}

namespace {

// The planets of the step as the table holds them.
struct TablePlanets {
  const BodyTable& bodies;
  const StepWork& work;
  const Vec3& pos(int p) const { return bodies[p].pos; }
  const Vec3& vel(int p) const { return bodies[p].vel; }
  const Vec3& pos0(int p) const { return bodies[p].pos0; }
  const Vec3& vel0(int p) const { return bodies[p].vel0; }
  const Vec3& indirect(int p) const { return work.indirect[static_cast<std::size_t>(p)]; }
  double hill(int p) const { return work.hill[static_cast<std::size_t>(p)]; }
};

// The planets of the step as a track holds them (and where the track keeps their terms).
struct TrackPlanets {
  const TrackedPlanets& tracked;
  static std::size_t at(int p) { return static_cast<std::size_t>(p); }
  const Vec3& pos(int p) const { return tracked.middle->pos[at(p)]; }
  const Vec3& vel(int p) const { return tracked.middle->vel[at(p)]; }
  const Vec3& pos0(int p) const { return tracked.start->pos[at(p)]; }
  const Vec3& vel0(int p) const { return tracked.start->vel[at(p)]; }
  const Vec3& indirect(int p) const { return tracked.terms->indirect[at(p)]; }
  double hill(int p) const { return tracked.terms->hill[at(p)]; }
};

// Whether a start velocity is a finite number (|v| is finite exactly when v . v is).
bool finite_start(const Vec3& vel0) { return std::isfinite(dot(vel0, vel0)); }

// Every pair of a planet and a massless body, planet by planet: the planet's kick, or an encounter
// integrated through the step. before_encounter() is called before each encounter.
template <class Planets, class BeforeEncounter>
void interact(const Planets& planets, BodyTable& bodies, double h, double t, StepWork& work,
              ApproachSink& approaches, BeforeEncounter&& before_encounter) {
  const int npl = bodies.npl, ntot = bodies.ntot();
  const double abs_h = std::fabs(h);
  // Inlined into both loops: it is the step's innermost work.
  auto pair = [&](int p, int b) __attribute__((always_inline)) {
    const Body& body = bodies[b];
    if (body.leaving) return;
    const double gm = bodies[p].gm;
    const double zone = kEncounterZone * planets.hill(p);
    const Vec3 d = planets.pos(p) - body.pos;
    const double D = norm(d);
    const Vec3 d0 = planets.pos0(p) - body.pos0;
    const double D0_squared = dot(d0, d0);
    const double radial = dot(d, planets.vel(p) - body.vel);
    const bool far = beyond_reach(D, radial, abs_h, zone) && farther_than(D0_squared, d0, zone);
    // A start state that is not a number has nothing to integrate: it takes the ordinary kick,
    // which leaves it not a number as the integration would, at a fraction of the cost.
    // (|d0| is finite exactly when d0 . d0 is.)
    if (far ||
        !(std::isfinite(D0_squared) && finite_start(body.vel0) && finite_start(planets.vel0(p)))) {
      const double D3 = D * D * D;
      work.kick[static_cast<std::size_t>(b)] += kick(h, gm, d, D3, planets.indirect(p));
    } else {
      before_encounter();
      integrate_encounter({Slot{p}, Slot{b}, gm, planets.hill(p), h, t}, bodies, work, approaches);
    }
  };
  if (ntot == npl + 1) {  // one massless body (a run's asteroid): the loop over it is spared
    for (int p = 0; p < npl; ++p) pair(p, npl);
    return;
  }
  for (int p = 0; p < npl; ++p)
    for (int b = npl; b < ntot; ++b) pair(p, b);
}

}  // namespace

void perturb(BodyTable& bodies, double h, double t, InteractionMemory& memory,
             ApproachSink& approaches, const TrackedPlanets* tracked) {
  const int npl = bodies.npl, ntot = bodies.ntot();
  for (Body& body : bodies.bodies) body.encountered = body.close = false;
  bodies.collisions.clear();
  StepWork& work = memory.fresh_work(npl, ntot);

  if (tracked != nullptr) {
    // The track's terms are read where it keeps them; the table and the work take the track's
    // planets for the first encounter.
    bool loaded = false;
    interact(TrackPlanets{*tracked}, bodies, h, t, work, approaches, [&] {
      if (!loaded) load_tracked_planets(*tracked, bodies, work);
      loaded = true;
    });
  } else {
    for (int p = 0; p < npl; ++p) {
      const Body& planet = bodies[p];
      const auto k = static_cast<std::size_t>(p);
      work.hill[k] = memory.hill_radius_of(Slot{p}, planet.gm, planet.rhel);
      const double r3 = planet.rhel * planet.rhel * planet.rhel;
      work.indirect[k] = indirect_term(planet.gm, planet.pos, r3);
    }
    interact(TablePlanets{bodies, work}, bodies, h, t, work, approaches, [] {});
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
