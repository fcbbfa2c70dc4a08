#pragma once
// The planet table and the planets' motion: the nine planets at the table's epoch, the bodies'
// initial states, and lleva, which brings the planets from the table's epoch to the asteroid's.
// Units: AU, years, AU/yr, GM in AU^3/yr^2; frame: heliocentric ecliptic.
#include <span>

#include "common/vec3.h"

namespace zorvant {

constexpr int kPlanetCount = 9;                    // rows of the table: Mercury .. Pluto
constexpr double kPlanetTableEpochJD = 2451400.5;  // 1999 August 10.0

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

// Row of planet code c (1 Mercury .. 9 Pluto).
const PlanetRow& planet_row(int code);

// Turns row `code` of the planet table into the state of a body at kPlanetTableEpochJD:
// pmass = k2 / (1/m), AU^3/yr^2; rplan = radius, AU; position (AU), velocity (AU/yr),
// rhel = |position| (AU), heliocentric ecliptic.
void set_up_planet_slot(int code, Vec3& position, Vec3& velocity, double& rhel, double& pmass,
                        double& rplan);

// Turns the asteroid's elements into the state of a body at its epoch: a (AU), e, and
// i, node, peri, mean anomaly in degrees at epoch_jd (Julian Day). An inclination below 1e-5
// degrees is raised to 1e-5 degrees. position (AU), velocity (AU/yr), rhel = |position| (AU);
// pmass and rplan become 0.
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

// Brings the planets (at most kPlanetCount of them, in table order) from reference_jd to
// target_jd (Julian Days) in N + 10 drift-kick steps: updates pos (AU), vel (AU/yr) and rhel (AU);
// gm: each planet's GM, AU^3/yr^2. All four hold one entry per planet.
void lleva(std::span<Vec3> pos, std::span<Vec3> vel, std::span<double> rhel,
           std::span<const double> gm, double target_jd, double reference_jd);

}  // namespace zorvant
