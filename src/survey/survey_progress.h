#pragma once
// The progress of a survey on standard error, when that is a terminal: asteroids done of the
// total, the rate, and the time left, on one line that is written over.
#include <chrono>
#include <cstdio>

namespace zorvant {

class SurveyProgress {
 public:
  // total: asteroids to run; to: where the line goes (shown only when it is a terminal).
  SurveyProgress(long long total, std::FILE* to);
  // done asteroids of the total have been run; redrawn at most a few times a second.
  void show(long long done);
  // The last state, and the line ended.
  void finish(long long done);

 private:
  void draw(long long done);

  long long total_;
  std::FILE* to_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_drawn_{};
};

}  // namespace zorvant
