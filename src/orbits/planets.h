#pragma once
// The planet table and the planets' motion: the nine planets at the table's epoch, the bodies'
// initial states, and lleva, which brings the planets from the table's epoch to the asteroid's.
// Units: AU, years, AU/yr, GM in AU^3/yr^2; frame: heliocentric ecliptic of J2000; time TT.
#include <span>

#include "common/astelem.h"
#include "common/vec3.h"
#include "orbits/state.h"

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

// A body as a run starts it: its state and what the run keeps of it.
struct BodyStart {
  State state;          // heliocentric ecliptic of J2000: AU, AU/yr
  double rhel = 0.0;    // |state.position|, AU
  double gm = 0.0;      // GM, AU^3/yr^2 (0 for the asteroid)
  double radius = 0.0;  // AU (0 for the asteroid)
};

// A planet of the table at its epoch.
//   Given:    code  planet code, 1 Mercury .. 9 Pluto
//   Returned: the state at kPlanetTableEpochJD (TT); gm = k^2 / (1/m), AU^3/yr^2; the radius, AU
BodyStart planet_start(int code);

// The asteroid at the epoch of its elements.
//   Given:    asteroid  a (AU), e, and i, node, peri, M in degrees (ecliptic and equinox of J2000)
//                       at asteroid.epoch (Julian Day, TT); an inclination below 1e-5 degrees is
//                       raised to 1e-5 degrees
//   Returned: the state at the epoch; gm and radius 0
BodyStart asteroid_start(const Astelem& asteroid);

// The design's names of the two ("set up the slot" of a planet and of the asteroid).
inline BodyStart set_up_planet_slot(int code) { return planet_start(code); }
inline BodyStart set_up_asteroid_slot(const Astelem& asteroid) { return asteroid_start(asteroid); }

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
