#pragma once
// Text drawing on top of the 2D drawing layer: alignment on a point or on the
// screen, compensation for the current scale, snapping to whole pixels, the
// shared drop shadow, blocks of lines 25 pixels apart, letter-spaced text,
// bitmap-font lines and numbers drawn from an image strip of digits.
//
// Flags are integers: any non-zero value means yes. Snapping puts a
// coordinate v on Floor(v + 0.5), so halves go up (10.5 -> 11, -2.5 -> -2).
// Alignment codes: 0 left, 1 centred on x, 2 ending at x; any other draws
// nothing.
#include <string>
#include <vector>

#include "common/bitmaptext.h"
#include "common/color.h"
#include "common/textshadow.h"

class TImage;
class TImageFont;

// Floor(v + 0.5).
float ccSnap(float v);

int ccDrawText(const std::string& text, float x, float y, int shadow, int snap);
int ccDrawTextAligned(const std::string& text, float x, float y, int shadow, int align, int snap);
// Centred across the screen at y (scaled width; with a vertical scale the
// line stays centred on the unscaled line).
int ccDrawTextCentre(const std::string& text, float y, int shadow, int snap);
// Centred on both axes of the screen (no scale compensation).
int ccDrawTextCentreAll(const std::string& text, int shadow, int snap);
// Centred on x (scaled width, vertical scale compensated).
int ccDrawTextCentred(const std::string& text, float x, float y, int shadow, int snap);
// Centred on x, x always snapped, y never.
int ccDrawTextCentredRoundX(const std::string& text, float x, float y, int shadow);
// Ending at x (unscaled width).
int ccDrawTextRight(const std::string& text, float x, float y, int shadow, int snap);

// The text in black at ccShadowTextAlpha x ccTextAlpha offset by the shadow
// depths, then in the caller's colour at ccTextAlpha. Colour and blend mode
// are restored; alpha is left at ccTextAlpha. centred moves x left by half
// the unscaled width first.
int ccShadowText(float x, float y, const std::string& text, int centred);
// Lines one under another, lineHeight apart (0: the font height), each with
// its drop shadow; centred centres each line on x by itself.
int ccShadowTextWrapped(float x, float y, const std::vector<std::string>& lines, int centred, int lineHeight);
int ccShadowTextSet(float depthX, float depthY, float alpha);

// The text's lines (split at line feeds) 25 pixels apart whatever the font,
// each with its drop shadow. The font becomes (and stays) the current one;
// white sets the colour white; bottom puts the last line at y; x = -1 centres
// each line on the screen. An empty text changes nothing.
int qmDrawMultiLineText(const std::string& text, float x, float y, const TImageFont* font, int white, int bottom,
                        int snap, int align);
// The same in a bitmap font; blockLineHeight (when not 0 and not bottom)
// centres the block on y. The fifth argument is not used.
int qmDrawMultiLineTextBitmapFont(const std::string& text, float x, float y, TBitmapText* font, int unused, int bottom,
                                  int centred, int shadow, int blockLineHeight);
// One line in a bitmap font, first as its shadow when asked.
int qmDrawBitmapText(const std::string& text, float x, float y, TBitmapText* font, int centre, int right, int shadow,
                     int centred);

// Glyph by glyph, the character with index i moved right by i x spacing
// screen pixels (neither scaled nor rotated).
int ccDrawTextSpaced(const std::string& text, float x, float y, int spacing);
// The same with each glyph's x put on the whole pixel at or below it.
int ccDrawTextSpacedRounded(const std::string& text, float x, float y, int spacing);

// Digits from a strip whose frame k shows the digit k, spacing apart (0: the
// strip's width). A character that is no digit draws frame 0.
int ccDrawNumbers(const std::string& digits, float x, float y, const TImage& strip, float spacing, int centred,
                  int snap);
// Digits at their own widths (widths and offsets indexed by digit, ten
// entries each); returns the snapped total width.
int ccDrawNumbersVariableWidth(const std::string& digits, float x, float y, const TImage& strip,
                               const std::vector<int>& widths, const std::vector<int>& offsets, float gap,
                               int centred, int snap, float scale);
float ccDrawNumbersVariableWidthCalcWidth(const std::string& digits, const std::vector<int>& widths,
                                          const std::vector<int>& offsets, float gap, float scale);
