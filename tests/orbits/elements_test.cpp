#include "orbits/elements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"

namespace zorvant {
namespace {

class ElementsAndStates : public ::testing::Test {};


// Difference of two angles brought into (-pi, pi].
double angle_difference(double a, double b) {
  double d = std::fmod(a - b, kTwoPi);
  if (d > M_PI) d -= kTwoPi;
  if (d <= -M_PI) d += kTwoPi;
  return d;
}

void expect_near(const Vec3& actual, const Vec3& expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Unit vectors P (to perihelion) and Q of the orbital plane.
void plane_axes(double i, double node, double peri, Vec3& p_axis, Vec3& q_axis) {
  const double cn = std::cos(node), sn = std::sin(node), ci = std::cos(i), si = std::sin(i);
  const double cw = std::cos(peri), sw = std::sin(peri);
  p_axis = {cn * cw - sn * ci * sw, sn * cw + cn * ci * sw, si * sw};
  q_axis = {-cn * sw - sn * ci * cw, -sn * sw + cn * ci * cw, si * cw};
}

struct PerihelionCase {
  double e;
  double speed_factor;  // speed at perihelion = sqrt(mu speed_factor / q)
};

// At t = Tp every branch puts the body at q P moving along Q; e within 1e-6 of 1 takes the
// parabola's perihelion speed sqrt(2 mu / q), not that of its own conic.
TEST_F(ElementsAndStates, Ephem1AtPerihelionPassage) {
  const PerihelionCase cases[] = {
      {0.4, 1.4}, {0.9999995, 2.0}, {1.0, 2.0}, {1.0000005, 2.0}, {1.7, 2.7},
  };
  const double gm = kSunGm, gmb = 0.002, q = 0.8;
  const double i = 0.6, node = -2.2, peri = 1.9, tp = 2451400.5 / 365.25;
  Vec3 p_axis, q_axis;
  plane_axes(i, node, peri, p_axis, q_axis);
  for (const auto& c : cases) {
    const State state = ephem1(gm, {q, c.e, i, node, peri, tp}, tp, gmb);
    const Vec3 x = state.position, v = state.velocity;
    expect_near(x, q * p_axis, 1e-15, "position");
    expect_near(v, std::sqrt((gm + gmb) * c.speed_factor / q) * q_axis, 1e-13, "velocity");
  }
}

struct RoundTripCase {
  const char* name;
  double q, e, i, node, peri;  // AU, -, rad
  double t_minus_tp;           // years
  double state_tolerance;      // relative, of the state made again from the elements
};

// elem of ephem1 gives back the elements: angles modulo 2 pi, for ellipses the perihelion
// passage nearest t (Tp modulo the period).
TEST_F(ElementsAndStates, ElemUndoesEphem1) {
  const RoundTripCase cases[] = {
      {"ellipse", 0.9, 0.5, 0.3, 1.0, 2.0, 0.4, 1e-13},
      // t - Tp of 1000 years costs the last digits of the absolute times
      {"ellipse, many periods on", 0.7, 0.2, 2.9, -3.0, 5.5, 1000.3, 1e-10},
      {"ellipse, before perihelion", 1.1, 0.8, 1.4, 3.1, -1.2, -0.7, 1e-13},
      {"parabola, outgoing", 0.8, 1.0, 0.5, -0.7, 4.0, 3.0, 1e-13},
      {"parabola, incoming", 0.8, 1.0, 0.5, -0.7, 4.0, -3.0, 1e-13},
      {"parabola at perihelion", 1.3, 1.0, 2.0, 1.0, -0.5, 0.0, 1e-13},
      {"hyperbola, outgoing", 1.3, 1.8, 2.0, 2.5, 1.0, 0.9, 1e-13},
      {"hyperbola, incoming", 0.4, 3.5, 0.1, -1.5, -5.0, -2.0, 1e-13},
      {"hyperbola at perihelion", 0.4, 1.3, 0.7, 0.4, 0.3, 0.0, 1e-13},
  };
  const double gm = kSunGm, gmb = 1e-5;
  const double mu = gm + gmb;
  const double t = 2450000.5 / 365.25;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double tp = t - c.t_minus_tp;
    const State state = ephem1(gm, {c.q, c.e, c.i, c.node, c.peri, tp}, t, gmb);
    const Vec3 x = state.position, v = state.velocity;
    const Elements elements = elem(gm, t, state, gmb);
    const double q = elements.q, e = elements.e, i = elements.i;
    const double node = elements.node, peri = elements.peri, tp_out = elements.tp;
    EXPECT_NEAR(q, c.q, 1e-13 * c.q);
    if (c.e == 1.0) {
      EXPECT_EQ(e, 1.0);
    } else {
      EXPECT_NEAR(e, c.e, 1e-13);
    }
    EXPECT_NEAR(i, c.i, 1e-13);
    EXPECT_NEAR(angle_difference(node, c.node), 0.0, 1e-13);
    EXPECT_NEAR(angle_difference(peri, c.peri), 0.0, 1e-11);
    double tp_difference = tp_out - tp;
    if (c.e < 1.0) {
      const double a = c.q / (1.0 - c.e);
      const double period = kTwoPi * std::sqrt(a * a * a / mu);
      tp_difference -= period * std::round(tp_difference / period);
      EXPECT_LE(std::fabs(t - tp_out), period / 2.0 + 1e-9);
    }
    EXPECT_NEAR(tp_difference, 0.0, 1e-10);

    const State back = ephem1(gm, elements, t, gmb);
    const Vec3 x_back = back.position, v_back = back.velocity;
    expect_near(x_back, x, c.state_tolerance * norm(x), "position");
    expect_near(v_back, v, c.state_tolerance * norm(v), "velocity");
  }
}

// A parabola well beyond perihelion (r > 2q, |nu| > 90 degrees), out and in: elem and ephem1 at
// the same time return the same state, so the sign of the radial motion is kept.
TEST_F(ElementsAndStates, ParabolaBeyondPerihelionKeepsItsDirection) {
  const double gm = kSunGm, q = 0.6, t = 100.0;
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    const State state = ephem1(gm, {q, 1.0, 0.9, 1.1, -0.4, t - sign * 2.5}, t, 0.0);
    const Vec3 x = state.position, v = state.velocity;
    ASSERT_GT(norm(x), 2.0 * q);
    ASSERT_EQ(dot(x, v) > 0.0, sign > 0.0);
    const State back = ephem1(gm, elem(gm, t, state, 0.0), t, 0.0);
    const Vec3 x_back = back.position, v_back = back.velocity;
    expect_near(x_back, x, 1e-12 * norm(x), "position");
    expect_near(v_back, v, 1e-12 * norm(v), "velocity");
  }
}

// A state whose eccentricity comes out within 1e-6 of 1 is treated as a parabola: e = 1 exactly.
TEST_F(ElementsAndStates, ElemReportsNearParabolicStatesAsParabolas) {
  const double gm = kSunGm, q = 0.9;
  for (double e_state : {0.9999995, 1.0000005}) {
    const double speed = std::sqrt(gm * (1.0 + e_state) / q);
    const Vec3 x{0.0, q, 0.0};
    const Vec3 v{-speed * std::cos(0.3), 0.0, speed * std::sin(0.3)};  // at perihelion
    const Elements elements = elem(gm, 10.0, {x, v}, 0.0);
    const double q_out = elements.q, e = elements.e, tp = elements.tp;
    EXPECT_EQ(e, 1.0) << e_state;
    const double p = dot(cross(x, v), cross(x, v)) / gm;
    EXPECT_NEAR(q_out, p / 2.0, 1e-15) << e_state;
    // Seen as a parabola of the same p, the body is within a milliradian of perihelion.
    EXPECT_NEAR(tp, 10.0, 1e-3) << e_state;
  }
}

}  // namespace
}  // namespace zorvant
