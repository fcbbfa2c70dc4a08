#pragma once
// The physical model every routine of the integration shares: units, the 20-slot body table,
// the step's lists and the named shared state groups.
//
// Units: lengths in AU, time in Julian years of 365.25 days, velocities in AU/yr, gravitational
// parameters GM in AU^3/yr^2. Frame: heliocentric ecliptic (x, y in the ecliptic, z to its north pole).
//
// Slot and body numbers count from 1, as the close-approach log and the lists print and hold them;
// the per-slot arrays therefore have kMaxSlots + 1 entries and entry 0 is never used.
#include <array>
#include <string>

#include "orbits/vec3.h"

namespace zorvant {

constexpr int kMaxSlots = 20;        // capacity of the body table
constexpr int kPlanetCount = 9;      // Mercury .. Pluto, slots 1..9 at set-up
constexpr int kAsteroidBody = 10;    // body number (and planet code) of the asteroid
constexpr int kListCapacity = 100;   // entries of remlist, enclist, closelist and colpairs

using SlotValues = std::array<double, kMaxSlots + 1>;   // one double per slot 1..20
using SlotVectors = std::array<Vec3, kMaxSlots + 1>;    // one 3-vector per slot 1..20
using SlotInts = std::array<int, kMaxSlots + 1>;        // one integer per slot (or body) 1..20

// A list of up to 100 slot or body numbers with its count (remlist/nrem, enclist/nenc, ...).
// Appending to a full list keeps the 100 it holds.
struct IntList {
  std::array<int, kListCapacity> item{};
  int count = 0;

  void clear() { count = 0; }
  void append(int value) {
    if (count < kListCapacity) item[count++] = value;
  }
  bool contains(int value) const {
    for (int k = 0; k < count; ++k)
      if (item[k] == value) return true;
    return false;
  }
};

// The 12-component encounter state: planet position (AU), planet velocity (AU/yr),
// body position, body velocity; all heliocentric.
using EncounterState = std::array<double, 12>;

// ---- Numbers of the model -------------------------------------------------------------------
constexpr double kGaussK2 = 39.476926421373015;        // k^2, AU^3/yr^2 (Julian years)
constexpr double kDaysPerYear = 365.25;                // Julian year, days
constexpr double kAuPerKm = 6.6845871222684464e-09;    // AU per km
constexpr double kKmPerSecInAuPerYear = 0.21094952656969873;  // 1 km/s in AU/yr
constexpr double kSunRadiusKm = 696000.0;              // km
constexpr double kSunCollisionFactor = 1.14;           // Sun's radius enlarged by 14 %
constexpr double kNearSunDistance = 0.01;              // AU
constexpr double kEscapeSemiMajorAxis = 9000.0;        // AU
constexpr double kEscapeDistance = 60.0;               // AU
constexpr double kHillExponent = 0.3333333333333;      // thirteen threes, not the exact third

// ---- Shared state groups -------------------------------------------------------------------
// Each is one global record with the name the design gives it; they live in namespace groups so
// that no local variable (a semi-major axis called a, say) can hide them.
namespace groups {

struct Cte {
  double k2 = 0.0;                  // (1) k^2, AU^3/yr^2
  double sun_gm = 0.0;              // (2) mu of the Sun = 1.0 * k2, AU^3/yr^2
  double km_per_s_in_au_per_yr = 0.0;  // (3) one km/s in AU/yr
};
struct Codigo {
  double escape_semi_major_axis = 0.0;  // (1) AU
  double escape_distance = 0.0;         // (2) AU
};
struct Radiosol {
  double collision_radius = 0.0;    // (1) enlarged solar radius, AU
  double near_sun_distance = 0.0;   // (2) AU
};
struct Ddpi {
  double two_pi = 0.0;              // (1) 2 pi, pi as 4 atan(1)
};
struct Julito {
  double epoch_jd = 0.0;            // (1) Julian Day of the asteroid's epoch, t = 0 of a run
};
struct Unir {
  int npl = 0;                      // (1) number of massive bodies
  int ntot = 0;                     // (2) number of bodies in the table
};
struct A {
  double planet_gm = 0.0;           // (1) GM of the planet whose encounters are integrated, AU^3/yr^2
};
struct Param {
  int error_exponent = 2;           // (1) p: first extrapolation factor 2^p
  int exponent_step = 2;            // (2) q: each further factor multiplies by 2^q
  int halvings = 10;                // (3) at most halvings + 1 midpoint runs
  int max_order = 6;                // (4) highest extrapolation order
};
struct Archi {
  std::string clo_name;             // 50-character blank-padded field: the close-approach file name
};
struct Elpla {
  SlotValues a{};                   // column 1: osculating semi-major axis per slot, AU
  SlotValues e{};                   // column 2: osculating eccentricity per slot
};

extern Cte cte;
extern Codigo codigo;
extern Radiosol radiosol;
extern Ddpi ddpi;
extern Julito julito;
extern Unir unir;
extern A a;
extern Param param;                 // holds its values from program start
extern Archi archi;
extern SlotValues pmass;            // GM per slot, AU^3/yr^2 (0 for the asteroid)
extern SlotInts primor;             // body number of the body now in each slot
extern SlotInts nplaini;            // planet code per body number (10 for the asteroid)
extern Elpla elpla;

}  // namespace groups

// Sets cte(1), cte(3), codigo, radiosol(2) and ddpi: the constants a run sets before its step is chosen.
void set_span_independent_constants();
// Sets radiosol(1) and cte(2): the constants a run sets after its step is chosen.
void set_remaining_constants();

// Hill radius of a planet, AU: (gm / (cte.sun_gm * 3))^kHillExponent * rhel.
// gm: the planet's GM, AU^3/yr^2; rhel: its current heliocentric distance, AU.
double hill_radius(double gm, double rhel);

// Equations of motion of the encounter system (Sun + one planet of GM a.planet_gm + a massless body).
// x: time, years (not used); y: the encounter state; dydx: its derivatives (AU/yr, AU/yr^2);
// dist: planet-body distance |r_P - r_B| from y, AU.
void deriv(double x, const EncounterState& y, EncounterState& dydx, double& dist);

}  // namespace zorvant
