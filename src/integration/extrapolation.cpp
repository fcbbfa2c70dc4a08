#include "integration/extrapolation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zorvant {
namespace {

constexpr int kTableauRows = 20;  // tableau entries per component; at most halvings + 1 are used

}  // namespace

void smidpt(int nv, int n, double h, double xs, const EncounterState& y, EncounterState& yout,
            double& dist, double planet_gm, RightHandSide f) {
  const double s = 0.5 * h;
  EncounterState za = y;
  EncounterState zb = y;
  EncounterState dydx{};
  f(planet_gm, xs, za, dydx, dist);
  for (int i = 0; i < nv; ++i) zb[i] = za[i] + s * dydx[i];
  double x = xs + s;
  for (int step = 1; step < n; ++step) {
    f(planet_gm, x, zb, dydx, dist);
    for (int i = 0; i < nv; ++i) za[i] = za[i] + h * dydx[i];
    x += s;
    f(planet_gm, x, za, dydx, dist);
    for (int i = 0; i < nv; ++i) zb[i] = zb[i] + h * dydx[i];
    x += s;
  }
  f(planet_gm, x, zb, dydx, dist);
  for (int i = 0; i < nv; ++i) za[i] = za[i] + h * dydx[i];
  x += s;
  f(planet_gm, x, za, dydx, dist);
  yout = y;
  for (int i = 0; i < nv; ++i) yout[i] = 0.5 * (za[i] + zb[i] + s * dydx[i]);
}

void sextra(int nv, double H, double eps, double& x, EncounterState& y, double& dist,
            double planet_gm, RightHandSide f) {
  const auto& scheme = kExtrapolationScheme;
  const int first_factor = 1 << scheme.error_exponent;   // 2^p
  const int factor_step = 1 << scheme.exponent_step;     // 2^q
  const int max_runs = std::min(scheme.halvings + 1, kTableauRows);
  const int max_order = scheme.max_order;

  std::array<EncounterState, kTableauRows> tableau;
  EncounterState r{};
  double h = H;
  int n = 1;
  int k = 0;
  for (int run = 1;; ++run) {
    smidpt(nv, n, h, x, y, r, dist, planet_gm, f);
    if (k == 0) {
      tableau[0] = r;
    } else {
      // err is the largest last correction; a correction that is not a number keeps err not a
      // number, so such a step never counts as converged.
      double err = 0.0;
      const int orders = std::min(k, max_order);
      for (int i = 0; i < nv; ++i) {
        double v = r[i];
        tableau[k][i] = v;
        double factor = first_factor;
        double delta = 0.0;
        for (int m = 1; m <= orders; ++m) {
          delta = (v - tableau[k - m][i]) / (factor - 1.0);
          v = v + delta;
          tableau[k - m][i] = v;
          factor = factor * factor_step;
        }
        const double size = std::fabs(delta);
        if (std::isnan(size) || size > err) err = size;
      }
      if (err <= eps) break;
    }
    if (run >= max_runs) break;
    h = h * 0.5;
    n = 2 * n;
    k = k + 1;
  }
  x = x + H;
  const int row = k - std::min(k, max_order);
  for (int i = 0; i < nv; ++i) y[i] = tableau[row][i];
}

}  // namespace zorvant
