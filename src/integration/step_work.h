#pragma once
// What one interaction step keeps while it works: the planets' terms of the step, the kicks it has
// summed and the ends of its encounter integrations. Inside the interaction step only.
#include <array>

#include "integration/body_table.h"
#include "orbits/gravity.h"

namespace zorvant {

// How one encounter integration of a body with a planet ended.
enum class EncounterEnd { kStepEnd, kCollision, kCollisionDropped };

// The end of one encounter integration of a body with a planet.
struct EncounterResult {
  Slot planet;
  Slot body;
  EncounterEnd end;
  Vec3 end_position;   // AU, heliocentric (not set for a dropped collision)
  Vec3 end_velocity;   // AU/yr (likewise)
};

// Capacity of the step's encounter results: a body meets each planet at most once, and 9 planets
// and 11 bodies make fewer than this.
constexpr int kMaxEncounterResults = 100;

struct StepWork {
  std::array<Vec3, kMaxSlots> kick{};            // velocity change summed over the step, AU/yr
  std::array<Vec3, kMaxSlots> end_position{};    // position at the end of an encounter, AU
  std::array<Vec3, kMaxSlots> indirect{};        // indirect term of each planet slot, AU/yr^2
  std::array<double, kMaxSlots> hill{};          // Hill radius of each planet slot, AU
  std::array<int, kMaxSlots> results_per_slot{};  // encounter end states stored per body slot
  // The encounter results of the step, in the order made; only the first result_count are set.
  std::array<EncounterResult, kMaxEncounterResults> results;
  int result_count = 0;

  void record(const EncounterResult& result) {
    if (result_count < kMaxEncounterResults) results[result_count++] = result;
  }
  // Ready for a step on the massless bodies in slots npl..ntot - 1: no kicks, no results (a
  // planet's slot takes none). The end positions, the indirect terms and the Hill radii are written
  // before they are read.
  void begin(int npl, int ntot) {
    for (int j = npl; j < ntot; ++j) {
      kick[static_cast<std::size_t>(j)] = {};
      results_per_slot[static_cast<std::size_t>(j)] = 0;
    }
    result_count = 0;
  }
};

}  // namespace zorvant
