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
  if (last_ < 0 || now < origin_) {  // the first present, or the clock went back (replaced)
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
