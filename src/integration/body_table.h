#pragma once
// The body table of a run: the nine planets and the asteroid, their states and the step's lists.
// A run creates one and passes it by reference to every routine of the step; nothing of it
// outlives the run.
//
// Units: lengths in AU, time in Julian years, velocities in AU/yr, GM in AU^3/yr^2. Frame:
// heliocentric ecliptic (x, y in the ecliptic, z to its north pole).
//
// Slot and body numbers count from 1, as the lists hold them; the per-slot arrays therefore have
// kMaxSlots + 1 entries and entry 0 is never used. Removing a body shifts the slots above it down
// by one; what must survive removals (the approach flags, nplaini) is indexed by body number.
#include <array>

#include "common/vec3.h"

namespace zorvant {

constexpr int kMaxSlots = 20;        // capacity of the body table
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

// Why a body leaves the run: its pericentre about a planet inside the planet, within reach of
// the Sun (inside 1.14 solar radii, or heading into it), on an orbit about the Sun that is no
// longer an ellipse, or too far (beyond 60 AU with a semi-major axis above 9000 AU).
enum class Removal { none, inside_planet, near_sun, not_elliptic, too_far };

// The approach flag of a body: approaching or receding in the direction of integration.
constexpr int kApproaching = -1;
constexpr int kReceding = +1;

struct BodyTable {
  int npl = 0;                 // massive bodies, slots 1..npl (unir(1))
  int ntot = 0;                // bodies in the table (unir(2))
  SlotVectors pos{}, vel{};    // heliocentric state, AU and AU/yr
  SlotVectors pos0{}, vel0{};  // the state at the start of the current step
  SlotValues rhel{};           // heliocentric distances, AU
  SlotValues rplan{};          // radii, AU
  SlotValues pmass{};          // GM, AU^3/yr^2 (0 for the asteroid)
  SlotValues epochs{};         // Julian Day of each slot's initial state
  SlotValues elpla_a{};        // osculating semi-major axis per slot, AU
  SlotValues elpla_e{};        // osculating eccentricity per slot
  SlotInts primor{};           // body number of the body now in each slot
  SlotInts nplaini{};          // planet code per body number (10 for the asteroid)
  SlotInts approach{};         // approach flag per body number
  // The step's lists: slots to remove at its end, bodies integrated through an encounter, bodies
  // ending it within 2 Hill radii of a planet, and (planet slot, body slot) pairs that collided.
  IntList remlist, enclist, closelist, colpairs;
  // Why each slot that the drift put on remlist leaves (meaningful for those slots only).
  std::array<Removal, kMaxSlots + 1> removal{};
};

}  // namespace zorvant
