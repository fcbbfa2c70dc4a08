#include "orbits/kepler.h"

#include <cmath>
#include <limits>

#include "common/constants.h"
#include "orbits/elements.h"

namespace zorvant {
namespace {

constexpr int kSolkepMaxIterate = 20;        // the 21st iterate goes to the scan untested
constexpr double kSolkepTolerance = 1e-14;   // rad, change of E between iterates
constexpr int kKeprelMaxTest = 5;            // the 6th correction goes to the scan untested
constexpr double kKeprelTolerance = 1e-14;   // rad, size of the last correction
constexpr int kScanLevels = 3;
constexpr double kScanDivisors[kScanLevels] = {10.0, 100.0, 1000.0};  // grid steps 2 pi / divisor
constexpr int kScanMaxAdvances = 100;        // per level
constexpr double kFygMaxEccentricity = 0.99;  // fyg refuses orbits above this

// Bracketing scan for a root of g on the grid that starts at -two_pi: three levels of 100
// advances at most, each finer level starting from the left end of the previous bracket.
// Returns true with x at the right end of the last bracket; false, with x at the last position
// reached, when a level finds no sign change. A product g(x_new) g(previous) that is not > 0
// (not a number included) counts as a bracket, so a NaN function ends the scan at once.
template <class Function>
bool bracket_scan(Function&& g, double two_pi, double& x) {
  x = -two_pi;
  double right = x;
  for (int level = 0; level < kScanLevels; ++level) {
    const double step = two_pi / kScanDivisors[level];
    double g_previous = g(x);
    bool bracketed = false;
    for (int advance = 1; advance <= kScanMaxAdvances; ++advance) {
      const double x_new = x + step;
      const double g_new = g(x_new);
      if (g_new * g_previous > 0.0) {
        x = x_new;
        g_previous = g_new;
        continue;
      }
      bracketed = true;
      right = x_new;
      break;
    }
    if (!bracketed) return false;  // x is the last position reached
  }
  x = right;
  return true;
}

// The difference form's work, inline so that the drift does not pay for a call.
inline KeplerDifference kepler_difference(double es, double ec, double n, double dt) {
  const double two_pi = kTwoPi;
  const double mean = n * dt;
  double x = 0.0, c = 0.0, s = 0.0, fp = 0.0;

  // Danby's quartic corrections; true when a correction of at most the tolerance was made.
  auto iterate = [&](double start) {
    x = start;
    for (int k = 1;; ++k) {
      s = std::sin(x);
      c = std::cos(x);
      const double f = x - ec * s + es * (1.0 - c) - mean;
      fp = 1.0 - ec * c + es * s;
      const double fpp = ec * s + es * c;
      const double fppp = ec * c - es * s;
      const double d1 = -f / fp;
      const double d2 = -f / (fp + d1 * fpp / 2.0);
      const double d3 = -f / (fp + d2 * fpp / 2.0 + d2 * d2 * fppp / 6.0);
      x = x + d3;
      if (k > kKeprelMaxTest) return false;
      if (std::fabs(d3) <= kKeprelTolerance) return true;
    }
  };
  // The scan writes x, s and c at every point it evaluates.
  auto f_scan = [&](double v) {
    x = v;
    s = std::sin(v);
    c = std::cos(v);
    return v - ec * s + es * (1.0 - c) - mean;
  };
  auto solve = [&] {
    if (iterate(mean)) return;
    double point = 0.0;
    if (!bracket_scan(f_scan, two_pi, point)) {
      x = point;
      return;
    }
    if (iterate(point)) return;
    bracket_scan(f_scan, two_pi, point);
    x = point;
  };
  solve();
  return {x, c, s, fp};
}

constexpr double kNotFormed = std::numeric_limits<double>::quiet_NaN();  // e, q of a refused drift

}  // namespace

// Kepler's equation; see the header.
KeplerSolution solve_kepler(double e, double M) {
  const double two_pi = kTwoPi;
  const double mean = M - two_pi * std::trunc(M / two_pi);
  double iterate = mean;
  bool converged = false;
  for (int k = 1;; ++k) {
    const double old = iterate;
    const double s = std::sin(old);
    const double c = std::cos(old);
    const double d1 = (old - e * s - mean) / (1.0 - e * c);
    const double d2 = d1 / (1.0 - e * s * d1);
    iterate = ((old - d1) + (old - d2)) / 2.0;
    const double change = std::fabs(iterate - old);
    if (k > kSolkepMaxIterate) break;
    if (change <= kSolkepTolerance) {
      converged = true;
      break;
    }
  }
  if (converged) return {iterate, mean};
  double x = 0.0;
  auto g = [e, mean](double v) { return v - e * std::sin(v) - mean; };
  if (bracket_scan(g, two_pi, x)) return {x, mean};
  return {iterate, mean};
}

// Kepler's equation in difference form; see the header.
KeplerDifference solve_kepler_difference(double es, double ec, double n, double dt) {
  return kepler_difference(es, ec, n, dt);
}

// Elliptic f and g drift; see the header.
DriftResult drift_elliptic(const State& start, double r, double a, double dt, double gmb) {
  const Vec3 x = start.position;
  const Vec3 v = start.velocity;
  const double mu = kSunGm + gmb;
  const double w = std::sqrt(mu * a);
  const double ec = 1.0 - r / a;
  const double es = dot(x, v) / w;
  const double e = std::sqrt(es * es + ec * ec);
  if (e > kFygMaxEccentricity) return {DriftOutcome::too_eccentric, start, r, e, kNotFormed};
  const double e0 = std::atan2(es, ec);
  const double n = w / (a * a);
  const double ecc_anomaly = solve_kepler(e, e0 - es + n * dt).E;
  const double s = std::sin(ecc_anomaly);
  const double c = std::cos(ecc_anomaly);

  double f, g, fdot;
  Vec3 new_x;
  double new_r;
  if (e != 0.0) {
    f = a * ((c - e) * ec + s * es) / (e * r);
    g = ((ec - e * e) * s - (c - e) * es) / (e * n);
    new_x = f * x + g * v;
    new_r = norm(new_x);
    fdot = -w * (s * ec - c * es) / (e * r * new_r);
  } else {
    // Exactly circular: E0 = 0, so E itself is the change of eccentric anomaly and the
    // difference forms of f, g and f' avoid the division by e.
    f = 1.0 - (a / r) * (1.0 - c);
    g = dt - (ecc_anomaly - s) / n;
    new_x = f * x + g * v;
    new_r = norm(new_x);
    fdot = -w * s / (r * new_r);
  }
  const double gdot = (1.0 + g * fdot) / f;
  return {DriftOutcome::moved, {new_x, fdot * x + gdot * v}, new_r, e, kNotFormed};
}

// One two-body drift; see the header.
DriftResult drift_two_body(double gm, double dt, const State& start, double r, double gmb) {
  return drift_two_body_with_axis(gm, dt, start, r, semi_major_axis(r, start.velocity, gm + gmb),
                                  gmb);
}

// The two-body drift with its semi-major axis formed by the caller; see the header.
DriftResult drift_two_body_with_axis(double gm, double dt, const State& start, double r, double a,
                               double gmb) {
  const double mu = gm + gmb;
  if (a < 0.0) return {DriftOutcome::hyperbolic, start, r, kNotFormed, kNotFormed};
  const Vec3& x = start.position;
  const Vec3& v = start.velocity;
  // An exactly parabolic state (2/r = v^2/mu) gives an infinite a, from which e cannot be
  // formed; it takes the near-parabolic path like its neighbours.
  const bool exactly_parabolic = std::isinf(a);
  const double n = std::sqrt(mu / (a * a * a));
  const double es = dot(x, v) / (n * (a * a));
  const double ec = 1.0 - r / a;
  const double e = std::sqrt(es * es + ec * ec);
  const double q = (1.0 - e) * a;

  if (exactly_parabolic || std::fabs(e - 1.0) < kNearParabolic) {
    const Elements elements = elem(gm, 0.0, start, gmb);
    const State moved = ephem1(gm, elements, dt, gmb);
    return {DriftOutcome::moved, moved, norm(moved.position), elements.e, elements.q};
  }

  const KeplerDifference k = kepler_difference(es, ec, n, dt);
  const double f = (a / r) * (k.c - 1.0) + 1.0;
  const double g = (k.s - k.x) / n + dt;
  const double fdot = -(a * n * k.s) / (r * k.fp);
  const double gdot = (k.c - 1.0) / k.fp + 1.0;
  const Vec3 new_x = f * x + g * v;
  return {DriftOutcome::moved, {new_x, fdot * x + gdot * v}, norm(new_x), e, q};
}

}  // namespace zorvant
