#include "common/ccimages.h"

#include <cmath>

int ShowErrors = 1;

int ccCreateFrames(TImage&) { return 0; }

int32_t ccCalcAnimFrame(float counter, int32_t length, int32_t frames, int32_t flag) {
  if (frames <= 0) return 0;
  if (length <= 0) return frames - 1;
  // (length - counter) x frames / length rather than (1 - p) x frames: the
  // same value, but exact where a counter of whole ticks meets a frame edge.
  const double c = counter;
  const double v = std::floor((flag != 0 ? c : length - c) * frames / length);
  if (std::isnan(v) || v < 0) return 0;
  if (v >= frames) return frames - 1;
  return static_cast<int32_t>(v);
}
