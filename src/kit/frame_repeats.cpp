#include "kit/frame_repeats.h"

#include <algorithm>
#include <utility>

namespace zorvant::kit {

bool FrameRepeats::same_look(const FrameItem& before, const FrameItem& now) {
  return before.kind == now.kind && before.settings == now.settings && before.text == now.text;
}

FrameRepeats::Part FrameRepeats::new_part(const FrameItem& item) {
  const std::size_t place = current_.size();
  Part part;
  FrameItem record = item;
  if (item.kind == FrameItem::Kind::curve && item.count > 0) {
    record.last_x = item.x[item.count - 1];
    record.last_y = item.y[item.count - 1];
  }
  if (repeating_ && place < previous_.size() && same_look(previous_[place], item)) {
    const FrameItem& before = previous_[place];
    if (item.kind != FrameItem::Kind::curve) {
      part.draw = false;
    } else if (before.x == item.x && before.y == item.y && item.count >= before.count) {
      // The previous frame drew the segments up to point before.count; the new ones start there.
      // Its last point must still hold the same values, or the arrays were refilled meanwhile.
      const int last = before.count - 1;
      const bool unchanged = last < 0 || (item.x[last] == before.last_x && item.y[last] == before.last_y);
      if (unchanged) {
        part.first_point = std::max(0, last);
        part.draw = item.count - part.first_point >= 2;
      } else {
        repeating_ = false;
      }
    } else {
      repeating_ = false;
    }
  } else {
    repeating_ = false;
  }
  current_.push_back(std::move(record));
  return part;
}

void FrameRepeats::end_frame() {
  previous_.swap(current_);
  current_.clear();
  repeating_ = true;
}

void FrameRepeats::forget() {
  previous_.clear();
  current_.clear();
  repeating_ = true;
}

}  // namespace zorvant::kit
