#include "orbits/pericentre_passage.h"

#include <algorithm>
#include <cmath>

namespace zorvant {
namespace {

constexpr double kSeriesLimit = 1.0;  // |z| below this: c3 from its power series
constexpr int kSeriesTerms = 10;      // enough for |z| < 1 to the last bit (next term < 1e-19)

// Stumpff's function c3(z) = (sqrt z - sin sqrt z) / sqrt z^3, continued through z = 0 to
// (sinh sqrt -z - sqrt -z) / sqrt -z^3 for z < 0. Dimensionless.
double stumpff_c3(double z) {
  if (std::fabs(z) < kSeriesLimit) {
    // sum over k of (-z)^k / (2k + 3)!
    double term = 1.0 / 6.0, sum = term;
    for (int k = 1; k < kSeriesTerms; ++k) {
      term *= -z / ((2.0 * k + 2.0) * (2.0 * k + 3.0));
      sum += term;
    }
    return sum;
  }
  if (z > 0.0) {
    const double s = std::sqrt(z);
    return (s - std::sin(s)) / (s * s * s);
  }
  const double s = std::sqrt(-z);
  return (std::sinh(s) - s) / (s * s * s);
}

}  // namespace

PericentrePassage pericentre_passage(double gm, const Vec3& rho, const Vec3& w) {
  PericentrePassage p;
  const double r = norm(rho);
  p.energy = dot(w, w) / 2.0 - gm / r;
  const Vec3 l = cross(rho, w);
  const double l2 = dot(l, l);  // squared angular momentum, AU^4/yr^2
  // gm e = sqrt(gm^2 + 2 L^2 energy); q = L^2 / (gm (1 + e)) holds for every conic and never
  // divides by the energy, which vanishes at the parabola.
  const double gm_e = std::sqrt(std::max(0.0, gm * gm + 2.0 * l2 * p.energy));
  const double e = gm_e / gm;
  p.distance = l2 / (gm + gm_e);

  // The universal anomaly chi from the pericentre (sqrt AU), from the radial motion
  // sigma = rho . w / sqrt(gm) = e chi c1(alpha chi^2), with alpha = 1 / a (1/AU).
  const double alpha = -2.0 * p.energy / gm;
  const double sigma = dot(rho, w) / std::sqrt(gm);  // sqrt AU
  double chi = sigma;                                // the parabola
  if (alpha > 0.0) {
    const double s = std::sqrt(alpha);
    chi = std::atan2(sigma * s, 1.0 - r * alpha) / s;  // eccentric anomaly / sqrt alpha
  } else if (alpha < 0.0) {
    const double s = std::sqrt(-alpha);
    chi = std::asinh(sigma * s / e) / s;  // hyperbolic anomaly / sqrt -alpha; e > 1 here
  }
  // Kepler's equation from the pericentre: sqrt(gm) t = q chi + e chi^3 c3(alpha chi^2); for an
  // ellipse this is (E - e sin E) a^(3/2), for a hyperbola (e sinh H - H) (-a)^(3/2), and its two
  // terms never cancel.
  p.time_since = (p.distance * chi + e * chi * chi * chi * stumpff_c3(alpha * chi * chi)) /
                 std::sqrt(gm);
  return p;
}

}  // namespace zorvant
