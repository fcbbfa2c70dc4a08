#pragma once
// The time grid of a run: the integration step chosen by the size of the span, and the output step
// brought to a whole number of integration steps.

namespace zorvant {

constexpr double kShortSpanStep = 0.005;     // years: the step for |T| up to 100 years
constexpr double kMiddleSpanStep = 0.01;     // years: for 100 < |T| <= 500
constexpr double kLongSpanStep = 0.02;       // years: for |T| > 500
constexpr double kShortSpanLimit = 100.0;    // years
constexpr double kMiddleSpanLimit = 500.0;   // years

struct TimeGrid {
  double step = 0.0;         // h, years, positive (the run turns it negative for T < 0)
  double output_step = 0.0;  // years: a whole number of steps, at least two
};

// span: T in years (signed); requested_output_step: as typed, years (any value).
// h = 0.005, 0.01 for |T| > 100, 0.02 for |T| > 500; the output step is the nearest whole number
// of steps (halves away from zero), and 2h when that is not more than h.
TimeGrid time_grid(double span, double requested_output_step);

}  // namespace zorvant
