#include "integration/body_removal.h"

#include <gtest/gtest.h>

namespace zorvant {
namespace {

// A table of 12 bodies (4 massive) whose every field holds its body number.
class BodyRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    bodies.npl = 4;
    for (int j = 1; j <= 12; ++j) {
      Body body;
      body.pos = {double(j), 0, 0};
      body.vel = {0, double(j), 0};
      body.rhel = body.radius = body.gm = body.a = body.e = j;
      body.number = BodyNumber{j};
      bodies.bodies.push_back(body);
    }
  }
  void expect_body(const Body& b, int number) {
    EXPECT_EQ(b.number, BodyNumber{number}) << number;
    EXPECT_EQ(b.pos.x, number) << number;
    EXPECT_EQ(b.vel.y, number) << number;
    EXPECT_EQ(b.rhel, number) << number;
    EXPECT_EQ(b.radius, number) << number;
    EXPECT_EQ(b.gm, number) << number;
    EXPECT_EQ(b.a, number) << number;
    EXPECT_EQ(b.e, number) << number;
  }
  // Marks the body in slot s (counted from 0) leaving.
  void mark(int s) { bodies[s].leaving = true; }
  BodyTable bodies;
};

TEST_F(BodyRemoval, MarkedBodiesLeaveInOneErase) {
  mark(5);   // body 6
  mark(10);  // body 11
  mark(1);   // body 2: a massive slot
  EXPECT_EQ(remove_leaving(bodies), 3);
  EXPECT_EQ(bodies.npl, 3);
  EXPECT_EQ(bodies.ntot(), 9);
  const int kept[] = {1, 3, 4, 5, 7, 8, 9, 10, 12};
  for (int slot = 0; slot < 9; ++slot) expect_body(bodies[slot], kept[slot]);
  // The records that left keep what they held, in slot order.
  ASSERT_EQ(bodies.left.size(), 3u);
  expect_body(bodies.left[0], 2);
  expect_body(bodies.left[1], 6);
  expect_body(bodies.left[2], 11);
}

TEST_F(BodyRemoval, TopSlotRemovedKeepsItsState) {
  mark(11);
  remove_leaving(bodies);
  EXPECT_EQ(bodies.ntot(), 11);
  EXPECT_EQ(bodies.npl, 4);
  expect_body(bodies.left.back(), 12);
  expect_body(bodies[10], 11);
}

TEST_F(BodyRemoval, CollidedBodiesLeaveAndTheirPlanetsStay) {
  bodies.collisions.push_back({Slot{0}, Slot{6}});
  bodies.collisions.push_back({Slot{2}, Slot{8}});
  collided_bodies_leave(bodies);
  for (int slot = 0; slot < 12; ++slot)
    EXPECT_EQ(bodies[slot].leaving, slot == 6 || slot == 8) << slot;
}

}  // namespace
}  // namespace zorvant
