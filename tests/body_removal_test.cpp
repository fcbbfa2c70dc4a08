#include "integration/body_removal.h"

#include <gtest/gtest.h>

namespace zorvant {
namespace {

// A table of 12 bodies (4 massive) whose every field holds its body number.
class BodyRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    groups::unir = {4, 12};
    for (int j = 1; j <= 12; ++j) {
      pos[j] = {double(j), 0, 0};
      vel[j] = {0, double(j), 0};
      rhel[j] = rplan[j] = groups::pmass[j] = groups::elpla.a[j] = groups::elpla.e[j] = j;
      groups::primor[j] = j;
    }
  }
  void expect_slot(int slot, int body) {
    EXPECT_EQ(groups::primor[slot], body) << slot;
    EXPECT_EQ(pos[slot].x, body) << slot;
    EXPECT_EQ(vel[slot].y, body) << slot;
    EXPECT_EQ(rhel[slot], body) << slot;
    EXPECT_EQ(rplan[slot], body) << slot;
    EXPECT_EQ(groups::pmass[slot], body) << slot;
    EXPECT_EQ(groups::elpla.a[slot], body) << slot;
    EXPECT_EQ(groups::elpla.e[slot], body) << slot;
  }
  SlotVectors pos{}, vel{};
  SlotValues rhel{}, rplan{};
};

TEST_F(BodyRemoval, ListedSlotsLeaveInOrderWithLaterEntriesFixedUp) {
  IntList remlist;
  remlist.append(6);
  remlist.append(11);  // becomes 10 once slot 6 is gone
  remlist.append(2);   // below 6: unchanged; a massive slot
  remove_listed_slots(remlist, pos, vel, rhel, rplan);
  EXPECT_EQ(groups::unir.npl, 3);
  EXPECT_EQ(groups::unir.ntot, 9);
  const int bodies[] = {1, 3, 4, 5, 7, 8, 9, 10, 12};
  for (int slot = 1; slot <= 9; ++slot) expect_slot(slot, bodies[slot - 1]);
  // Vacated slots keep what they held.
  expect_slot(10, 12);
  expect_slot(12, 12);
}

TEST_F(BodyRemoval, TopSlotRemovedKeepsItsState) {
  ordena(12, pos, vel, rhel, rplan);
  EXPECT_EQ(groups::unir.ntot, 11);
  EXPECT_EQ(groups::unir.npl, 4);
  expect_slot(12, 12);
  expect_slot(11, 11);
}

}  // namespace
}  // namespace zorvant
