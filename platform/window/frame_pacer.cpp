#include "platform/window/frame_pacer.h"

#include <algorithm>

namespace plat {

void TFramePacer::Reset(int originMs, int hz) {
  origin_ = originMs;
  hz_ = hz > 0 ? hz : 60;
  last_ = -1;
}

int64_t TFramePacer::BoundaryTime(int64_t index) const {
  // Rounded up so that a boundary is never reported early.
  return origin_ + (index * 1000 + hz_ - 1) / hz_;
}

int TFramePacer::WaitBefore(int nowMs) {
  const int64_t now = nowMs;
  // The first present, a clock that went back (replaced), or a present two
  // boundaries or more after the one used last: the picture has stood still
  // for a whole frame at least (a screen loading, a loop at rest that input
  // woke), so waiting for the next boundary would only show the new frame
  // later. It is shown at once and the grid starts again where it is; the
  // next present still keeps a frame's distance from it.
  auto startAgain = [&] {
    origin_ = nowMs;
    last_ = 0;
    return 0;
  };
  if (last_ < 0 || now < origin_ || now >= BoundaryTime(last_ + 2)) return startAgain();
  // First boundary at or after now, and after the one used last.
  int64_t index = (now - origin_) * hz_ / 1000;
  if (BoundaryTime(index) < now) ++index;
  index = std::max(index, last_ + 1);
  // The boundary used last is still ahead: the caller before did not wait
  // for it (its wait at rest was cut short). A frame at most is booked ahead
  // of the clock, so this call takes that boundary too, rather than each
  // such call pushing the next present one frame further away.
  if (BoundaryTime(index) - now > FrameMs()) index = last_;
  // Still more than a frame away: the clock went back within the grid.
  if (BoundaryTime(index) - now > FrameMs()) return startAgain();
  last_ = index;
  return static_cast<int>(BoundaryTime(index) - now);
}

}  // namespace plat
