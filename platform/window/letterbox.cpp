/*
 * Fits the canvas into the window without changing its shape, and maps window pixels back to
 * canvas pixels through that fit.
 */
#include <algorithm>
#include <cstdint>

#include "platform/window/display.h"

namespace plat {

TLetterbox ComputeLetterbox(int windowW, int windowH, int canvasW, int canvasH) {
  TLetterbox lb;
  lb.WindowW = std::max(windowW, 1);
  lb.WindowH = std::max(windowH, 1);
  lb.CanvasW = std::max(canvasW, 1);
  lb.CanvasH = std::max(canvasH, 1);
  // The largest canvas-shaped area that fits, centred; the rest stays bars.
  int64_t wByH = int64_t(lb.WindowH) * lb.CanvasW / lb.CanvasH;  // width at full height
  // For an 800x600 canvas, a 1000x600 window gives 800 and side bars of 100; an 800x800 one gives
  // 1066, so the width decides and ViewH is 600.
  if (wByH <= lb.WindowW) {
    lb.ViewH = lb.WindowH;
    lb.ViewW = static_cast<int>(std::max<int64_t>(wByH, 1));
  } else {
    lb.ViewW = lb.WindowW;
    lb.ViewH = static_cast<int>(std::max<int64_t>(int64_t(lb.WindowW) * lb.CanvasH / lb.CanvasW, 1));
  }
  lb.ViewX = (lb.WindowW - lb.ViewW) / 2;
  lb.ViewY = (lb.WindowH - lb.ViewH) / 2;
  return lb;
}

void WindowToLogical(const TLetterbox& lb, int wx, int wy, int& lx, int& ly) {
  int vw = std::max(lb.ViewW, 1), vh = std::max(lb.ViewH, 1);
  // Widened to 64 bits before multiplying, so the product can't overflow an int.
  lx = static_cast<int>(int64_t(wx - lb.ViewX) * lb.CanvasW / vw);
  ly = static_cast<int>(int64_t(wy - lb.ViewY) * lb.CanvasH / vh);
}

}  // namespace plat
