#include "common/ccimages.h"

#include <cmath>

#include "common/errors.h"
#include "platform/gfx/image.h"

int ShowErrors = 1;

std::unique_ptr<TImage> ccLoadBitmap(const std::string& path, int flags) {
  auto image = plat::LoadImage(ccDataPathCase(path), flags);
  if (!image) ccRunTimeError("Error loading bitmap " + path, 1);
  return image;
}

std::unique_ptr<TImage> ccLoadAnimBitmap(const std::string& path, int cellWidth, int cellHeight, int first,
                                         int count, int flags) {
  std::unique_ptr<TImage> image;
  if (cellWidth > 0 && cellHeight > 0 && count > 0 && first >= 0)
    image = plat::LoadAnimImage(ccDataPathCase(path), cellWidth, cellHeight, first, count, flags);
  if (!image) ccRunTimeError("Error loading anim bitmap " + path, 1);
  return image;
}

int ccCreateFrames(TImage&) { return 0; }

int32_t ccCalcAnimFrame(float counter, int32_t length, int32_t frames, int32_t flag) {
  if (frames <= 0) return 0;
  if (length <= 0) return frames - 1;
  const double p = static_cast<double>(counter) / length;
  const double v = std::floor((flag != 0 ? p : 1.0 - p) * frames);
  if (std::isnan(v) || v < 0) return 0;
  if (v >= frames) return frames - 1;
  return static_cast<int32_t>(v);
}
