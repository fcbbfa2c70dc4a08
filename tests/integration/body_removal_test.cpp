#include "integration/body_removal.h"

#include <gtest/gtest.h>

namespace zorvant {
namespace {

// A table of 12 bodies (4 massive) whose every field holds its body number.
class BodyRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    bodies.npl = 4;
    bodies.ntot = 12;
    for (int j = 1; j <= 12; ++j) {
      bodies.pos[j] = {double(j), 0, 0};
      bodies.vel[j] = {0, double(j), 0};
      bodies.rhel[j] = bodies.rplan[j] = bodies.pmass[j] = bodies.elpla_a[j] = bodies.elpla_e[j] = j;
      bodies.primor[j] = j;
    }
  }
  void expect_slot(int slot, int body) {
    EXPECT_EQ(bodies.primor[slot], body) << slot;
    EXPECT_EQ(bodies.pos[slot].x, body) << slot;
    EXPECT_EQ(bodies.vel[slot].y, body) << slot;
    EXPECT_EQ(bodies.rhel[slot], body) << slot;
    EXPECT_EQ(bodies.rplan[slot], body) << slot;
    EXPECT_EQ(bodies.pmass[slot], body) << slot;
    EXPECT_EQ(bodies.elpla_a[slot], body) << slot;
    EXPECT_EQ(bodies.elpla_e[slot], body) << slot;
  }
  BodyTable bodies;
};

TEST_F(BodyRemoval, ListedSlotsLeaveInOrderWithLaterEntriesFixedUp) {
  bodies.remlist.append(6);
  bodies.remlist.append(11);  // becomes 10 once slot 6 is gone
  bodies.remlist.append(2);   // below 6: unchanged; a massive slot
  remove_listed_slots(bodies);
  EXPECT_EQ(bodies.npl, 3);
  EXPECT_EQ(bodies.ntot, 9);
  const int kept[] = {1, 3, 4, 5, 7, 8, 9, 10, 12};
  for (int slot = 1; slot <= 9; ++slot) expect_slot(slot, kept[slot - 1]);
  // Vacated slots keep what they held.
  expect_slot(10, 12);
  expect_slot(12, 12);
}

TEST_F(BodyRemoval, TopSlotRemovedKeepsItsState) {
  ordena(bodies, 12);
  EXPECT_EQ(bodies.ntot, 11);
  EXPECT_EQ(bodies.npl, 4);
  expect_slot(12, 12);
  expect_slot(11, 11);
}

}  // namespace
}  // namespace zorvant
