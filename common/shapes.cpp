/*
 * Draws each shape between applying its colour and restoring the drawing state.
 */
#include "common/shapes.h"

#include "platform/gfx/draw.h"

void TBox::Draw() const {
  if (!Color) return;
  Color->Apply();
  plat::DrawRect(X, Y, W, H);
  Color->Restore();
}

void TCircle::Draw() const {
  if (Color) Color->Apply();
  // The centre becomes a top-left corner: x 10 with r 4 spans 6 to 14.
  plat::DrawOval(x - r, y - r, 2 * r, 2 * r);
  if (Color) Color->Restore();
}

void TLine::Draw(int32_t lastPixel) const {
  if (Color) Color->Apply();
  plat::DrawLine(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(ex), static_cast<float>(ey),
                 lastPixel != 0);
  if (Color) Color->Restore();
}
