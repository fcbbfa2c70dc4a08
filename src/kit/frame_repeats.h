#pragma once
// Repeated frames on the screen. An animation draws frame after frame without erasing, each frame
// the axis system, the title, the markers and a path through a few more points than the frame
// before. What a frame repeats exactly is already on the screen; drawing it again would cost the
// whole frame each time (the square of the point count over an animation) and would darken the
// anti-aliased edges. This record tells the kit which items of a frame are new: an item is skipped
// when it and everything before it in the frame repeat the previous frame item by item, and a
// curve that repeats the previous frame's curve through more points draws only its new segments.
// The last frame of an animation then leaves the same picture as a single frame of the whole path.
#include <string>
#include <vector>

namespace zorvant::kit {

// One drawing item of a frame with everything that decides how it looks.
struct FrameItem {
  enum class Kind { axes, title, symbol, curve };
  Kind kind = Kind::axes;
  std::vector<double> settings;  // limits, positions and sizes (points), colour, line style, ...
  std::string text;              // the texts the item draws
  const float* x = nullptr;      // curve: the caller's point arrays (user coordinates)
  const float* y = nullptr;
  int count = 0;                 // curve: points drawn
  float last_x = 0.0f;           // curve: its last point when it was drawn (filled in by the record)
  float last_y = 0.0f;
};

class FrameRepeats {
 public:
  // What of the item must be drawn: nothing (an exact repeat), or for a curve the points from
  // first_point on (0: the whole curve). Records the item as part of the current frame.
  struct Part {
    bool draw = true;
    int first_point = 0;
  };
  Part new_part(const FrameItem& item);

  void end_frame();  // the current frame is complete and on the screen
  void forget();     // the picture changed outside the frames: nothing counts as drawn any more

 private:
  static bool same_look(const FrameItem& before, const FrameItem& now);

  std::vector<FrameItem> previous_;  // the last complete frame
  std::vector<FrameItem> current_;   // the frame being drawn
  bool repeating_ = true;            // every item of the current frame so far repeats previous_
};

}  // namespace zorvant::kit
