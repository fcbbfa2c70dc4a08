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
  const int first_drifted = tracked != nullptr ? bodies.npl : 0;
  for (Body& body : bodies.bodies) {
    body.pos0 = body.pos;
    body.vel0 = body.vel;
  }
  movikep(bodies, h / 2, DriftMode::before_kicks, first_drifted);
  if (tracked != nullptr) load_planets(tracked->middle->planets, bodies);
  if (middle != nullptr) *middle = planets_of(bodies);
  perturb(bodies, h, t, memory, approaches, tracked != nullptr ? &tracked->middle->terms : nullptr);
  movikep(bodies, h / 2, DriftMode::after_kicks, first_drifted);
  if (tracked != nullptr) load_planets(*tracked->end, bodies);
  collided_bodies_leave(bodies);
  return remove_leaving(bodies);
}

}  // namespace zorvant
