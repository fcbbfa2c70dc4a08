#include "integration/step.h"

#include "integration/body_removal.h"
#include "integration/movikep.h"

namespace zorvant {

PlanetTrack::Planets planets_of(const BodyTable& bodies) {
  PlanetTrack::Planets planets;
  for (int k = 0; k < kPlanetCount; ++k) {
    planets.pos[k] = bodies[k].pos;
    planets.vel[k] = bodies[k].vel;
    planets.rhel[k] = bodies[k].rhel;
  }
  return planets;
}

void load_planets(const PlanetTrack::Planets& planets, BodyTable& bodies) {
  for (int k = 0; k < kPlanetCount; ++k) {
    bodies[k].pos = planets.pos[k];
    bodies[k].vel = planets.vel[k];
    bodies[k].rhel = planets.rhel[k];
  }
}

int drift_kick_drift(BodyTable& bodies, double h, double t, InteractionMemory& memory,
                     ApproachSink& approaches, const TrackedStep* tracked,
                     PlanetTrack::Planets* middle) {
  if (tracked != nullptr) {
    // The planets' states are the track's: only the massless bodies move.
    const int npl = bodies.npl;
    for (int b = npl; b < bodies.ntot(); ++b) {
      bodies[b].pos0 = bodies[b].pos;
      bodies[b].vel0 = bodies[b].vel;
    }
    const TrackedPlanets planets{tracked->start, &tracked->middle->planets,
                                 &tracked->middle->terms};
    movikep(bodies, h / 2, DriftMode::before_kicks, npl);
    perturb(bodies, h, t, memory, approaches, &planets);
    movikep(bodies, h / 2, DriftMode::after_kicks, npl);
    // Only massless bodies can leave: the table's planets are not moved.
    collided_bodies_leave(bodies);
    bool any_leaving = false;
    for (int b = npl; b < bodies.ntot(); ++b) any_leaving = any_leaving || bodies[b].leaving;
    return any_leaving ? remove_leaving(bodies) : 0;
  } else {
    for (Body& body : bodies.bodies) {
      body.pos0 = body.pos;
      body.vel0 = body.vel;
    }
    movikep(bodies, h / 2, DriftMode::before_kicks);
    if (middle != nullptr) *middle = planets_of(bodies);
    perturb(bodies, h, t, memory, approaches);
    movikep(bodies, h / 2, DriftMode::after_kicks);
  }
  collided_bodies_leave(bodies);
  return remove_leaving(bodies);
}

}  // namespace zorvant
