#pragma once
// The physical model of a run beyond the shared constants: the limits of the removal tests, the
// Hill radius and the equations of motion of an encounter. Units: AU, Julian years, AU/yr, GM in
// AU^3/yr^2; frame: heliocentric ecliptic.
#include <array>

#include "common/constants.h"

namespace zorvant {

constexpr double kSunRadiusKm = 696000.0;              // km
constexpr double kSunCollisionFactor = 1.14;           // Sun's radius enlarged by 14 %
// A body closer to the Sun than this falls into it, AU.
constexpr double kSolarCollisionRadius = kSunRadiusKm * kSunCollisionFactor * kAuPerKm;
constexpr double kNearSunDistance = 0.01;              // AU
constexpr double kEscapeSemiMajorAxis = 9000.0;        // AU
constexpr double kEscapeDistance = 60.0;               // AU
constexpr double kHillExponent = 0.3333333333333;      // thirteen threes, not the exact third

// Hill radius of a planet, AU: (gm / (kSunGm * 3))^kHillExponent * rhel.
// gm: the planet's GM, AU^3/yr^2; rhel: its current heliocentric distance, AU.
double hill_radius(double gm, double rhel);

// The 12-component encounter state: planet position (AU), planet velocity (AU/yr),
// body position, body velocity; all heliocentric.
using EncounterState = std::array<double, 12>;

// Equations of motion of the encounter system: the Sun, one planet of GM planet_gm (AU^3/yr^2) and
// a massless body. x: time, years (not used); y: the encounter state; dydx: its derivatives (AU/yr,
// AU/yr^2); dist: planet-body distance |r_P - r_B| from y, AU.
void deriv(double planet_gm, double x, const EncounterState& y, EncounterState& dydx, double& dist);

}  // namespace zorvant
