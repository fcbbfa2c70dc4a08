#include "integration/planet_track.h"

#include <cmath>

#include "integration/body_table.h"
#include "integration/movikep.h"
#include "integration/perturb.h"

namespace zorvant {
namespace {

constexpr long long kSpareSteps = 3;  // beyond the span: the step after a record at its end

PlanetTrack::Planets planets_of(const BodyTable& bodies) {
  PlanetTrack::Planets planets;
  for (int k = 0; k < kPlanetCount; ++k) {
    planets.pos[k] = bodies.pos[k + 1];
    planets.vel[k] = bodies.vel[k + 1];
    planets.rhel[k] = bodies.rhel[k + 1];
  }
  return planets;
}

}  // namespace

long long steps_of_span(double span_years, double h) {
  if (!(std::fabs(h) > 0.0)) return 0;
  return std::llround(std::fabs(span_years / h)) + kSpareSteps;
}

PlanetTrack track_planets(const PlanetStates& at_epoch, double h, long long steps) {
  PlanetTrack track;
  track.epoch_jd = at_epoch.epoch_jd;
  track.h = h;
  BodyTable bodies;
  bodies.npl = bodies.ntot = kPlanetCount;
  for (int j = 1; j <= kPlanetCount; ++j) {
    bodies.pos[j] = at_epoch.pos[j - 1];
    bodies.vel[j] = at_epoch.vel[j - 1];
    bodies.rhel[j] = at_epoch.rhel[j - 1];
    bodies.pmass[j] = at_epoch.pmass[j - 1];
    bodies.rplan[j] = at_epoch.rplan[j - 1];
    bodies.primor[j] = j;
    bodies.nplaini[j] = j;
  }
  InteractionMemory memory;
  IgnoredApproaches none;
  track.start.reserve(static_cast<std::size_t>(steps) + 1);
  track.middle.reserve(static_cast<std::size_t>(steps));
  track.start.push_back(planets_of(bodies));
  double t = 0.0;
  for (long long k = 0; k < steps; ++k) {
    t = t + h;
    bodies.remlist.clear();
    bodies.colpairs.clear();
    bodies.pos0 = bodies.pos;
    bodies.vel0 = bodies.vel;
    movikep(bodies, h / 2, DriftMode::before_kicks);
    const PlanetTrack::Planets middle = planets_of(bodies);
    perturb(bodies, h, t, memory, none);
    movikep(bodies, h / 2, DriftMode::after_kicks);
    if (bodies.remlist.count > 0) break;  // a planet leaves: the runs make this step themselves
    track.middle.push_back(middle);
    track.start.push_back(planets_of(bodies));
  }
  return track;
}

}  // namespace zorvant
