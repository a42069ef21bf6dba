#pragma once
// Paces presents to a fixed refresh grid where the driver ignores the swap
// interval (software rendering, virtual displays), so a synced frame loop
// never runs faster than the display would let it.
#include <cstdint>

namespace plat {

class TFramePacer {
 public:
  // Boundaries lie at origin + k * 1000 / hz milliseconds (k = 0, 1, ...);
  // the first present after a reset is shown at once and starts the grid
  // again where it is (a display's first frame has no frame before it to
  // keep its distance from).
  void Reset(int originMs, int hz);
  // Milliseconds to wait at time nowMs before presenting: up to the first
  // boundary that is not before now and comes after the one used last, so
  // two presents never share a boundary. A present that comes two boundaries
  // or more after the one used last is shown at once and, like the first,
  // starts the grid again where it is. The wait is never longer than one
  // frame (FrameMs), whatever the calls before: after a call whose wait was
  // cut short (a wait at rest that input ended), the next call is given that
  // same boundary, not one further on.
  int WaitBefore(int nowMs);
  int Hz() const { return hz_; }
  // The longest wait WaitBefore gives: one frame, rounded up.
  int FrameMs() const { return (1000 + hz_ - 1) / hz_; }

 private:
  int64_t BoundaryTime(int64_t index) const;
  int origin_ = 0;
  int hz_ = 60;
  int64_t last_ = -1;  // index of the boundary used by the last present
};

}  // namespace plat
