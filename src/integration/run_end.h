#pragma once
// When a run ends: the one rule of the run loop, and what it means for a planet track.
namespace zorvant {

// Tested after every step that was not stopped on request. A step whose end is an output moment
// writes its record and never ends the run: the next step is made whatever else holds. Any other
// step ends the run when the asteroid is gone or the span is covered (no time of it left).
inline bool run_ends(bool record_written, bool asteroid_gone, bool span_left) {
  if (record_written) return false;
  return asteroid_gone || !span_left;
}

// The steps a run can make beyond the round(|T / h|) of its span by that rule: one when the sum of
// the steps falls short of the span by rounding, one after a record written at the end of the
// span (output steps are at least two steps long, so the next step writes none), and one spare.
constexpr long long kStepsBeyondSpan = 3;

}  // namespace zorvant
