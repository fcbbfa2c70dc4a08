#pragma once
// The planet table and the planets' motion: lleva brings the planets from the table's epoch to the
// asteroid's, movikep drifts every slot of the body table on its Kepler orbit.
#include <array>

#include "integration/model.h"

namespace zorvant {

// One row of the planet table: heliocentric ecliptic osculating elements at kPlanetTableEpochJD.
struct PlanetRow {
  const char* name;
  double a;                 // semi-major axis, AU
  double e;                 // eccentricity
  double i_deg;             // inclination, degrees
  double node_deg;          // longitude of the ascending node, degrees
  double peri_deg;          // argument of perihelion, degrees
  double mean_anomaly_deg;  // mean anomaly at the epoch, degrees
  double mass;              // solar masses
  double radius_km;         // km
};

constexpr double kPlanetTableEpochJD = 2451400.5;  // 1999 August 10.0

// Row of planet code c (1 Mercury .. 9 Pluto).
const PlanetRow& planet_row(int code);

// Turns row `code` of the planet table into the state of a body slot at kPlanetTableEpochJD:
// pmass = cte.k2 / (1/m), AU^3/yr^2; rplan = radius, AU; position (AU), velocity (AU/yr),
// rhel = |position| (AU), heliocentric ecliptic. Reads groups::cte (k2 and sun_gm) and ddpi.
void set_up_planet_slot(int code, Vec3& position, Vec3& velocity, double& rhel, double& pmass,
                        double& rplan);

// Turns the asteroid's elements into the state of a body slot at its epoch: a (AU), e, and
// i, node, peri, mean anomaly in degrees at epoch_jd (Julian Day). An inclination below 1e-5
// degrees is raised to 1e-5 degrees. position (AU), velocity (AU/yr), rhel = |position| (AU);
// pmass and rplan become 0. Reads groups::cte.sun_gm and ddpi.
void set_up_asteroid_slot(double a, double e, double i_deg, double node_deg, double peri_deg,
                          double mean_anomaly_deg, double epoch_jd, Vec3& position,
                          Vec3& velocity, double& rhel, double& pmass, double& rplan);

// The step grid of lleva for an interval of delta_days (asteroid's epoch minus reference JD):
// steps = N + 10 for N whole days in |delta_days|, h = (delta_days / 365.25) / steps in years,
// negative backwards. An interval that is not a finite number gives no steps (steps = 0, h = 0).
struct LlevaGrid {
  double steps;  // a whole number, kept as a double
  double h;      // years
};
LlevaGrid lleva_grid(double delta_days);

// Brings slots 1..unir.npl from reference_jd to epochs(npl + 1) (Julian Days) in N + 10
// drift-kick steps; updates pos (AU), vel (AU/yr) and rhel (AU) of the planets.
void lleva(SlotVectors& pos, SlotVectors& vel, SlotValues& rhel, const SlotValues& epochs,
           double reference_jd);

// Kepler drift of slots 1..ntot by dt years; appends to remlist the slots it must not or cannot
// drift. elpla_a, elpla_e: the slots' osculating a (AU) and e (out). mode 1 skips bodies in
// closelist, mode 2 bodies in enclist (body numbers, through groups::primor). t is not read.
void movikep(int ntot, double dt, SlotVectors& pos, SlotVectors& vel, SlotValues& rhel,
             SlotValues& elpla_a, SlotValues& elpla_e, IntList& remlist, const IntList& enclist,
             const SlotValues& pmass, const IntList& closelist, int mode, double t);

}  // namespace zorvant
