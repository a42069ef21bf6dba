/*
 * Passes a colour to the drawing layer, or resets it to white.
 */
#include "common/color.h"

#include "platform/gfx/draw.h"

void TColor::Apply() const {
  plat::SetColor(R, G, B);
  plat::SetAlpha(Alpha);
}

void TColor::ApplyNoAlpha() const { plat::SetColor(R, G, B); }

void TColor::Restore() {
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
}
