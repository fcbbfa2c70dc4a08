#include "integration/model.h"

#include <cmath>

namespace zorvant {
namespace groups {

Cte cte;
Codigo codigo;
Radiosol radiosol;
Ddpi ddpi;
Julito julito;
Unir unir;
A a;
Param param;
Archi archi;
SlotValues pmass{};
SlotInts primor{};
SlotInts nplaini{};
Elpla elpla;

}  // namespace groups

void set_span_independent_constants() {
  groups::codigo.escape_semi_major_axis = kEscapeSemiMajorAxis;
  groups::codigo.escape_distance = kEscapeDistance;
  groups::radiosol.near_sun_distance = kNearSunDistance;
  groups::ddpi.two_pi = 2.0 * (4.0 * std::atan(1.0));
  groups::cte.k2 = kGaussK2;
  groups::cte.km_per_s_in_au_per_yr = kKmPerSecInAuPerYear;
}

void set_remaining_constants() {
  groups::radiosol.collision_radius = kSunRadiusKm * kSunCollisionFactor * kAuPerKm;
  groups::cte.sun_gm = 1.0 * groups::cte.k2;
}

double hill_radius(double gm, double rhel) {
  return std::pow(gm / (groups::cte.sun_gm * 3.0), kHillExponent) * rhel;
}

void deriv(double /*x: the system is autonomous*/, const EncounterState& y, EncounterState& dydx,
           double& dist) {
  const double mu = groups::cte.sun_gm;
  const double gm_planet = groups::a.planet_gm;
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
  for (int k = 0; k < 3; ++k) {
    dydx[3 + k] = -mu * planet_xyz[k] / rp3;
    dydx[9 + k] = -mu * body_xyz[k] / rb3 + gm_planet * d_xyz[k] / d3 - gm_planet * planet_xyz[k] / rp3;
  }
}

}  // namespace zorvant
