#include "orbits/elements.h"

#include <cmath>

#include "common/constants.h"
#include "orbits/kepler.h"

namespace zorvant {
namespace {

constexpr double kBarkerExponent = 0.3333333333333333;  // cube root in Barker's solution
constexpr double kHyperbolicTolerance = 1e-12;     // Newton on e sinh H - H = M stops below this
constexpr int kHyperbolicMaxCorrections = 1001;

// Limits a cosine that rounding has carried just outside [-1, 1]; NaN stays NaN.
double clamp_unit(double value) {
  if (value > 1.0) return 1.0;
  if (value < -1.0) return -1.0;
  return value;
}

}  // namespace

// Elements to heliocentric ecliptic state; see the header.
State state_of_elements(double gm, const Elements& elements, double t, double gmb) {
  const double q = elements.q, e = elements.e, i = elements.i;
  const double node = elements.node, peri = elements.peri, tp = elements.tp;
  const double mu = gm + gmb;
  const double two_pi = kTwoPi;
  double x, y, xdot, ydot;  // in the orbital plane, x towards perihelion

  if (std::fabs(e - 1.0) < kNearParabolic) {
    // Barker's equation s + s^3/3 = W in closed form, s = tan(nu/2).
    const double w = std::sqrt(mu / (2.0 * (q * q * q))) * (t - tp);
    const double big_y = std::pow((std::sqrt(9.0 * (w * w) + 4.0) + 3.0 * w) / 2.0, kBarkerExponent);
    const double s = big_y - 1.0 / big_y;
    x = q * (1.0 - s * s);
    y = 2.0 * q * s;
    const double r = q * (1.0 + s * s);
    const double k = std::sqrt(mu / (2.0 * q)) / r;
    xdot = -y * k;
    ydot = 2.0 * q * k;
  } else if (e > 1.0) {
    const double a = q / (e - 1.0);
    const double mean = std::sqrt(mu / (a * a * a)) * (t - tp);
    double h = 0.0;
    for (int k = 1; k <= kHyperbolicMaxCorrections; ++k) {
      const double correction = (h + mean - e * std::sinh(h)) / (1.0 - e * std::cosh(h));
      h = h - correction;
      if (std::fabs(correction) < kHyperbolicTolerance) break;
    }
    const double b = a * std::sqrt(e * e - 1.0);
    const double ch = std::cosh(h);
    const double sh = std::sinh(h);
    x = a * (e - ch);
    y = b * sh;
    const double r = a * (e * ch - 1.0);
    const double k = std::sqrt(mu / a) / r;
    xdot = -a * sh * k;
    ydot = b * ch * k;
  } else {
    const double a = q / (1.0 - e);
    const double p = a * (1.0 - e * e);
    const double n = std::sqrt(mu / (a * a * a));
    double mean = n * (t - tp);
    mean = mean - two_pi * std::trunc(mean / two_pi);
    const double ecc_anomaly = solkep(e, mean).E;
    const double half_tan = std::sin(ecc_anomaly / 2.0) / std::cos(ecc_anomaly / 2.0);
    const double nu = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * half_tan);
    const double r = a * (1.0 - e * std::cos(ecc_anomaly));
    const double h = std::sqrt(mu / p);
    x = r * std::cos(nu);
    y = r * std::sin(nu);
    xdot = -h * std::sin(nu);
    ydot = h * (std::cos(nu) + e);
  }

  const double cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(i), si = std::sin(i);
  const double cw = std::cos(peri), sw = std::sin(peri);
  const Vec3 p_axis{cn * cw - sn * ci * sw, sn * cw + cn * ci * sw, si * sw};
  const Vec3 q_axis{-cn * sw - sn * ci * cw, -sn * sw + cn * ci * cw, si * cw};
  return {x * p_axis + y * q_axis, xdot * p_axis + ydot * q_axis};
}

// Heliocentric ecliptic state to elements; see the header.
Elements elements_of_state(double gm, double t, const State& state, double gmb) {
  const Vec3& position = state.position;
  const Vec3& velocity = state.velocity;
  double q, e, i, node, peri, tp;
  const double mu = gm + gmb;
  const Vec3 h = cross(position, velocity);
  node = std::atan2(h.x, -h.y);
  i = std::atan2(std::sqrt(h.x * h.x + h.y * h.y), h.z);
  const double cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(i), si = std::sin(i);
  const double u = std::atan2(-position.x * ci * sn + position.y * ci * cn + position.z * si,
                              position.x * cn + position.y * sn);
  const double p = dot(h, h) / mu;
  const double r = norm(position);
  const double v = norm(velocity);
  const double rv = dot(position, velocity);
  const double sigma = rv / (r * v);  // only its sign is used: < 0 incoming
  e = std::sqrt(1.0 + 2.0 * p * (v * v / 2.0 - mu / r) / mu);

  if (std::fabs(e - 1.0) < kNearParabolic) {
    e = 1.0;
    q = p / 2.0;
    double nu = std::acos(clamp_unit((p - r) / r));
    if (sigma < 0.0) nu = -nu;
    const double tn = std::tan(nu / 2.0);
    tp = t - std::sqrt(2.0 * (q * q * q) / mu) * (tn + tn * tn * tn / 3.0);
    peri = u - nu;
  } else if (e > 1.0) {
    const double a = p / (e * e - 1.0);
    const double ch = (a + r) / (a * e);
    double sh = std::sqrt(ch * ch - 1.0 < 0.0 ? 0.0 : ch * ch - 1.0);
    double big_h = std::log(ch + sh);
    if (sigma < 0.0) {
      big_h = -big_h;
      sh = -sh;
    }
    tp = t - std::sqrt(a * a * a / mu) * (e * sh - big_h);
    q = (e - 1.0) * a;
    const double nu = 2.0 * std::atan(std::tanh(big_h / 2.0) / std::sqrt((e - 1.0) / (e + 1.0)));
    peri = u - nu;
  } else {  // e < 1, and a value that is not a number
    const double a = p / (1.0 - e * e);
    const double ecc_anomaly = std::atan2(rv / (e * std::sqrt(mu * a)), (a - r) / (a * e));
    const double nu = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(ecc_anomaly / 2.0));
    tp = t - std::sqrt(a * a * a / mu) * (ecc_anomaly - e * std::sin(ecc_anomaly));
    peri = u - nu;
    q = (1.0 - e) * a;
  }
  return {q, e, i, node, peri, tp};
}

}  // namespace zorvant
