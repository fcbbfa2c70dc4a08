#pragma once
// What one interaction step keeps while it works: the kicks it has summed and the ends of its
// encounter integrations. Inside the interaction step only.
#include <array>

#include "integration/body_table.h"

namespace zorvant {

// The velocity change over h (years) from a body of GM gm (AU^3/yr^2) at d (AU) with D3 = |d|^3,
// less that body's indirect term (AU/yr^2): h (gm d / D^3 - indirect), component by component.
inline Vec3 kick(double h, double gm, const Vec3& d, double D3, const Vec3& indirect) {
  return {h * (gm * d.x / D3 - indirect.x), h * (gm * d.y / D3 - indirect.y),
          h * (gm * d.z / D3 - indirect.z)};
}

// How one encounter integration of a body with a planet ended.
enum class EncounterEnd { kStepEnd, kCollision, kCollisionDropped };

// The end of one encounter integration of a body with a planet.
struct EncounterResult {
  int planet;          // planet slot
  int body;            // body slot
  EncounterEnd end;
  Vec3 end_position;   // AU, heliocentric (not set for a dropped collision)
  Vec3 end_velocity;   // AU/yr (likewise)
};

struct StepWork {
  SlotVectors kick{};           // velocity change accumulated over the step, AU/yr
  SlotVectors end_position{};   // position at the end of an encounter integration, AU
  SlotVectors indirect{};       // indirect term of each planet, AU/yr^2
  SlotInts results_per_slot{};  // encounter end states stored for each body slot
  // The encounter results of the step, in the order made; only the first result_count are set
  // (a body meets each planet at most once: 9 planets and 11 bodies make fewer than 100).
  std::array<EncounterResult, kListCapacity> results;
  int result_count = 0;

  void record(const EncounterResult& result) {
    if (result_count < kListCapacity) results[result_count++] = result;
  }
  // Ready for a step on slots 1..ntot: no kicks, no results. The end positions and the indirect
  // terms are written before they are read.
  void begin(int ntot) {
    for (int j = 1; j <= ntot; ++j) {
      kick[j] = {};
      results_per_slot[j] = 0;
    }
    result_count = 0;
  }
};

}  // namespace zorvant
