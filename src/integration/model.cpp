#include "integration/model.h"

#include <cmath>

#include "common/vec3.h"
#include "orbits/gravity.h"

namespace zorvant {

double hill_radius(double gm, double rhel) {
  return std::pow(gm / (kSunGm * 3.0), kHillExponent) * rhel;
}

void deriv(double planet_gm, double /*x: the system is autonomous*/, const EncounterState& y,
           EncounterState& dydx, double& dist) {
  const double mu = kSunGm;
  const Vec3 planet{y[0], y[1], y[2]};
  const Vec3 body{y[6], y[7], y[8]};
  const Vec3 d = planet - body;
  dist = norm(d);
  const double rp = norm(planet);
  const double rb = norm(body);
  const double rp3 = rp * rp * rp;
  const double rb3 = rb * rb * rb;
  const double d3 = dist * dist * dist;
  for (int k = 0; k < 3; ++k) {
    dydx[k] = y[3 + k];
    dydx[6 + k] = y[9 + k];
  }
  const double planet_xyz[3] = {planet.x, planet.y, planet.z};
  const double body_xyz[3] = {body.x, body.y, body.z};
  const double d_xyz[3] = {d.x, d.y, d.z};
  const Vec3 indirect = indirect_term(planet_gm, planet, rp3);  // the planet's pull on the Sun
  const double indirect_xyz[3] = {indirect.x, indirect.y, indirect.z};
  for (int k = 0; k < 3; ++k) {
    dydx[3 + k] = -mu * planet_xyz[k] / rp3;
    dydx[9 + k] = -mu * body_xyz[k] / rb3 + planet_gm * d_xyz[k] / d3 - indirect_xyz[k];
  }
}

}  // namespace zorvant
