#pragma once
// STAND-IN: the common code's text drawing and colour application, kept to
// what the fonts, labels and text fields call. The common-code library
// replaces this file with its own versions of the same functions (the colour
// helpers then become TColor's Apply, ApplyNoAlpha and Restore).
#include <string>

#include "common/color.h"
#include "common/textshadow.h"

// TColor.Apply: drawing colour and alpha from the colour.
void ccColorApply(const TColor& color);
// TColor.ApplyNoAlpha: drawing colour only.
void ccColorApplyNoAlpha(const TColor& color);
// TColor.Restore: white at alpha 1, whatever the colour held.
void ccColorRestore();

// Alpha blending; the text in black at ccShadowTextAlpha x ccTextAlpha offset
// by the shadow depths, then in the colour that was set at ccTextAlpha; the
// blend mode is put back and the alpha left at ccTextAlpha. centred = 1
// moves x left by half the text's width first.
int ccShadowText(float x, float y, const std::string& text, int centred);
// Text at (x, y) with the current image font; round = 1 puts the position on
// whole pixels; shadow = 1 draws through ccShadowText.
int ccDrawText(const std::string& text, float x, float y, int shadow, int round);
// Centred on x (by the scaled width); with a vertical scale other than 1 the
// line is also kept centred on its unscaled height.
int ccDrawTextCentred(const std::string& text, float x, float y, int shadow, int round);
// Ending at x (unscaled width).
int ccDrawTextRight(const std::string& text, float x, float y, int shadow, int round);
// align 0 left, 1 centred, 2 right; anything else draws nothing.
int ccDrawTextAligned(const std::string& text, float x, float y, int shadow, int align, int round);
