#include "platform/window/frame_pacer.h"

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
  int64_t now = nowMs;
  // The first present, a clock that went back (replaced), or a present two
  // boundaries or more after the one used last: the picture has stood still
  // for a whole frame at least (a screen loading, a loop at rest that input
  // woke), so waiting for the next boundary would only show the new frame
  // later. It is shown at once and the grid starts again where it is; the
  // next present still keeps a frame's distance from it.
  if (last_ < 0 || now < origin_ || now >= BoundaryTime(last_ + 2)) {
    origin_ = nowMs;
    last_ = 0;
    return 0;
  }
  // First boundary at or after now.
  int64_t index = (now - origin_) * hz_ / 1000;
  if (BoundaryTime(index) < now) ++index;
  if (index <= last_) index = last_ + 1;
  last_ = index;
  return static_cast<int>(BoundaryTime(index) - now);
}

}  // namespace plat
