#pragma once
// The extrapolation integrator of close encounters: modified midpoint runs over the whole step with
// 2, 4, 8, ... midpoint steps, extrapolated to zero step length as a polynomial in the step squared.
// It has no step-size control: it always completes the step it is asked for.
#include "integration/model.h"

namespace zorvant {

// A right-hand side with deriv's arguments: the planet's GM (AU^3/yr^2), time (years), state,
// derivatives, planet-body distance (AU).
using RightHandSide = void (*)(double planet_gm, double x, const EncounterState& y,
                               EncounterState& dydx, double& dist);

// The extrapolation scheme (param): the first factor 2^p of the error, each further factor 2^q
// more, at most halvings + 1 midpoint runs and extrapolation up to max_order.
struct ExtrapolationScheme {
  int error_exponent = 2;  // p
  int exponent_step = 2;   // q
  int halvings = 10;
  int max_order = 6;
};
constexpr ExtrapolationScheme kExtrapolationScheme{};

// Modified midpoint run over n*h years from xs: 2n midpoint steps of h/2, 2n + 1 evaluations of f.
// nv: components advanced (the first nv of y, at most 12; the others are passed to f unchanged);
// y: state at xs (AU, AU/yr; not changed); yout: the smoothed state at xs + n*h;
// dist: the distance f reported at its last evaluation, AU; planet_gm: passed to f.
void smidpt(int nv, int n, double h, double xs, const EncounterState& y, EncounterState& yout,
            double& dist, double planet_gm, RightHandSide f = deriv);

// One extrapolated step of H years (either sign) with absolute tolerance eps on every component
// (AU for positions, AU/yr for velocities). x: time, years, advanced by H in every case; y: state
// at x on entry, the most extrapolated state of the last midpoint run on return; dist: the distance
// from the final raw midpoint state of the finest run, AU; planet_gm: passed to f.
void sextra(int nv, double H, double eps, double& x, EncounterState& y, double& dist,
            double planet_gm, RightHandSide f = deriv);

}  // namespace zorvant
