/*
 * Draws text and digit strings at positions worked out from their measured size. The alignment
 * functions turn an anchor into a left edge, snap it when asked and hand it to Place, which draws
 * plain or with a shadow. The multi-line functions split the text and send each line through the
 * single-line ones. All of them rely on the current drawing state: the colour set on entry is the
 * text's colour, and shadowed text takes its alpha and offset from shared settings.
 */
#include "common/textdraw.h"

#include <cmath>
#include <cstdint>

#include "common/canvas.h"
#include "common/ccimages.h"
#include "common/stringhelpers.h"
#include "platform/gfx/draw.h"

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
float ccSnap(float v) { return std::floor(v + 0.5f); }

namespace {

// x is already the left edge, so ccShadowText is called with centred 0; otherwise the text would
// be shifted twice.
void Place(const std::string& text, float x, float y, int shadow) {
  if (shadow != 0)
    ccShadowText(x, y, text, 0);
  else
    plat::DrawText(text, x, y);
}

// The width used to centre text under the current scale; with a vertical
// scale y moves up so that the scaled line stays centred on the unscaled one.
float ScaledWidth(const std::string& text, float& y) {
  // y is changed in place, so callers measure first and snap afterwards.
  float sx = 1, sy = 1;
  plat::GetScale(sx, sy);
  float w = static_cast<float>(plat::TextWidth(text));
  if (sx != 1.0f) w *= sx;
  if (sy != 1.0f) {
    const float h = static_cast<float>(plat::TextHeight(text));
    y -= (h * sy - h) / 2.0f;
  }
  return w;
}

// Black at the shadow alpha at the offset, then the remembered colour at the
// text alpha (the caller has set alpha blending and remembered the colour).
void ShadowPass(float x, float y, const std::string& text, int r, int g, int b) {
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(ccShadowTextAlpha * ccTextAlpha);
  plat::DrawText(text, x + ccShadowTextDepthX, y + ccShadowTextDepthY);
  // Putting the colour back here lets a caller draw several lines after reading it once. The alpha
  // is left at ccTextAlpha.
  plat::SetColor(r, g, b);
  plat::SetAlpha(ccTextAlpha);
  plat::DrawText(text, x, y);
}

}  // namespace

int ccDrawText(const std::string& text, float x, float y, int shadow, int snap) {
  if (snap != 0) {
    x = ccSnap(x);
    y = ccSnap(y);
  }
  Place(text, x, y, shadow);
  return 0;
}

// align says which part of the text lies at x: 0 the left edge, 1 the middle, 2 the right edge.
// Any other value draws nothing.
int ccDrawTextAligned(const std::string& text, float x, float y, int shadow, int align, int snap) {
  switch (align) {
    case 0:
      return ccDrawText(text, x, y, shadow, snap);
    case 1:
      return ccDrawTextCentred(text, x, y, shadow, snap);
    case 2:
      return ccDrawTextRight(text, x, y, shadow, snap);
    default:
      return 0;
  }
}

int ccDrawTextCentre(const std::string& text, float y, int shadow, int snap) {
  const float w = ScaledWidth(text, y);
  float x = (static_cast<float>(kCanvasWidth) - w) / 2.0f;
  if (snap != 0) {
    x = ccSnap(x);
    y = ccSnap(y);
  }
  Place(text, x, y, shadow);
  return 0;
}

int ccDrawTextCentreAll(const std::string& text, int shadow, int snap) {
  // Integer halves drop the odd pixel: 5 pixels left over put the text at 2.
  const int x = (kCanvasWidth - plat::TextWidth(text)) / 2;
  const int y = (kCanvasHeight - plat::TextHeight(text)) / 2;
  return ccDrawText(text, static_cast<float>(x), static_cast<float>(y), shadow, snap);
}

int ccDrawTextCentred(const std::string& text, float x, float y, int shadow, int snap) {
  const float w = ScaledWidth(text, y);
  x -= w / 2.0f;
  // Snapping comes after centring because half of an odd width would otherwise leave the left edge
  // between pixels.
  if (snap != 0) {
    x = ccSnap(x);
    y = ccSnap(y);
  }
  Place(text, x, y, shadow);
  return 0;
}

// Snaps x only, and without being asked; y keeps its fraction.
int ccDrawTextCentredRoundX(const std::string& text, float x, float y, int shadow) {
  const float w = ScaledWidth(text, y);
  Place(text, ccSnap(x - w / 2.0f), y, shadow);
  return 0;
}

int ccDrawTextRight(const std::string& text, float x, float y, int shadow, int snap) {
  if (snap != 0) {
    x = ccSnap(x);
    y = ccSnap(y);
  }
  // The width is a whole number, so an x snapped above stays whole.
  x -= static_cast<float>(plat::TextWidth(text));
  Place(text, x, y, shadow);
  return 0;
}

int ccShadowText(float x, float y, const std::string& text, int centred) {
  if (centred != 0) x -= static_cast<float>(plat::TextWidth(text)) / 2.0f;
  // The shadow needs alpha blending, so the caller's blend mode is saved here and restored after
  // drawing.
  const int blend = plat::GetBlend();
  plat::SetBlend(plat::ALPHABLEND);
  int r = 255, g = 255, b = 255;
  plat::GetColor(r, g, b);
  ShadowPass(x, y, text, r, g, b);
  plat::SetBlend(blend);
  return 0;
}

int ccShadowTextWrapped(float x, float y, const std::vector<std::string>& lines, int centred, int lineHeight) {
  // A lineHeight of 0 means the height of a sample of capitals in the current font, giving every
  // line the same pitch whatever it contains.
  const float pitch = static_cast<float>(lineHeight == 0 ? plat::TextHeight("ABCXYZ") : lineHeight);
  const int blend = plat::GetBlend();
  plat::SetBlend(plat::ALPHABLEND);
  int r = 255, g = 255, b = 255;
  plat::GetColor(r, g, b);
  for (const std::string& line : lines) {
    const float x0 = centred != 0 ? x - static_cast<float>(plat::TextWidth(line)) / 2.0f : x;
    ShadowPass(x0, y, line, r, g, b);
    y += pitch;
  }
  plat::SetBlend(blend);
  return 0;
}

// An x of exactly -1 centres each line on the canvas and leaves align unused. Lines are drawn with
// a shadow. The font, and white when asked for, stay set after the call; an empty text returns
// before touching either.
int qmDrawMultiLineText(const std::string& text, float x, float y, const TImageFont* font, int white, int bottom,
                        int snap, int align) {
  if (text.empty()) return 0;
  if (white != 0) plat::SetColor(255, 255, 255);
  plat::SetImageFont(font);
  const TStringArray lines = ccSplitStringIntoLines(text);
  const int n = static_cast<int>(lines.size());
  // With bottom set, y is the last line's position: three lines at y 300 start at 250.
  int y0 = bottom != 0 ? static_cast<int>(y - static_cast<float>((n - 1) * 25)) : static_cast<int>(y);
  for (const std::string& line : lines) {
    if (x == -1.0f)
      ccDrawTextCentre(line, static_cast<float>(y0), 1, snap);
    else
      ccDrawTextAligned(line, x, static_cast<float>(y0), 1, align, snap);
    y0 += 25;
  }
  return 0;
}

// The unnamed argument is ignored. bottom takes precedence over blockLineHeight, which moves the
// start up by half the block: four lines of 25 at y 200 start at 200 - 37 = 163.
int qmDrawMultiLineTextBitmapFont(const std::string& text, float x, float y, TBitmapText* font, int, int bottom,
                                  int centred, int shadow, int blockLineHeight) {
  if (text.empty()) return 0;
  const TStringArray lines = ccSplitStringIntoLines(text);
  const int n = static_cast<int>(lines.size());
  int y0;
  if (bottom != 0)
    y0 = static_cast<int>(y - static_cast<float>((n - 1) * 25));
  else if (blockLineHeight != 0)
    y0 = static_cast<int>(y - static_cast<float>(((n - 1) * blockLineHeight) / 2));
  else
    y0 = static_cast<int>(y);
  for (const std::string& line : lines) {
    if (x == -1.0f)
      qmDrawBitmapText(line, static_cast<float>(kCanvasWidth / 2), static_cast<float>(y0), font, 1, 0, shadow, 0);
    else
      qmDrawBitmapText(line, x, static_cast<float>(y0), font, 0, 0, shadow, centred);
    y0 += 25;
  }
  return 0;
}

// centred shifts x here by half the measured width, while centre and right are passed on to the
// font.
int qmDrawBitmapText(const std::string& text, float x, float y, TBitmapText* font, int centre, int right, int shadow,
                     int centred) {
  if (!font) return 0;
  const double offset = centred != 0 ? font->StringWidth(text) / 2.0 : 0.0;
  const double px = static_cast<double>(x) - offset;
  // Drawn first so that the text itself lies over its shadow.
  if (shadow != 0) font->Draw(text, px, y, centre, right, 1, 1, 1, 0);
  font->Draw(text, px, y, centre, right, 1, 1, 0, 0);
  return 0;
}

namespace {

// Moves a pen from glyph to glyph, applying the handle and transform itself. A character the font
// lacks draws nothing and does not advance the pen, but still counts in i, so its extra spacing
// remains.
int DrawSpaced(const std::string& text, float x, float y, int spacing, bool floorX) {
  const TImageFont* font = plat::GetImageFont();
  if (!font) font = &plat::DefaultImageFont();
  float hx = 0, hy = 0, ix = 1, iy = 0, jx = 0, jy = 1;
  plat::GetHandle(hx, hy);
  plat::GetTransform(ix, iy, jx, jy);
  float px = x + hx * ix + hy * iy;
  float py = y + hx * jx + hy * jy;
  size_t pos = 0;
  for (int i = 0; pos < text.size(); ++i) {
    // Moves pos past the character just read; the loop ends only through this.
    const uint32_t code = plat::NextCodePoint(text, pos);
    const TImageFontGlyph* glyph = font->GlyphFor(code);
    if (!glyph) continue;
    if (const TImage* image = glyph->Image(); image && image->Frames() > 0) {
      const float gx = static_cast<float>(glyph->OffsetX), gy = static_cast<float>(glyph->OffsetY);
      // spacing is added after the transform, so scaling does not stretch it: with spacing 2 the
      // fourth glyph is shifted by 6.
      const float dx = gx * ix + gy * iy + static_cast<float>(i * spacing);
      const float dy = gx * jx + gy * jy;
      // Only the drawn position is floored. px keeps its fraction, so rounding does not add up
      // along the line.
      const float dstX = floorX ? std::floor(px + dx) : px + dx;
      ccDrawImageArea(*image, dstX, py + dy, 0, 0, static_cast<float>(image->Width()),
                      static_cast<float>(image->Height()), 0);
    }
    px += static_cast<float>(glyph->Advance) * ix;
    py += static_cast<float>(glyph->Advance) * jx;
  }
  return 0;
}

// The digit a character stands for; anything else counts as 0.
int DigitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

int ccDrawTextSpaced(const std::string& text, float x, float y, int spacing) {
  return DrawSpaced(text, x, y, spacing, false);
}

int ccDrawTextSpacedRounded(const std::string& text, float x, float y, int spacing) {
  return DrawSpaced(text, x, y, spacing, true);
}

// Each digit picks the strip frame of its own value; other characters draw frame 0. A spacing of 0
// means the frame width. snap matters only together with centred.
int ccDrawNumbers(const std::string& digits, float x, float y, const TImage& strip, float spacing, int centred,
                  int snap) {
  if (spacing == 0) spacing = static_cast<float>(strip.Width());
  if (centred != 0) {
    x -= spacing * static_cast<float>(digits.size()) / 2.0f;
    if (snap != 0) x = ccSnap(x);
  }
  for (char c : digits) {
    plat::DrawImage(strip, x, y, DigitOf(c));
    x += spacing;
  }
  return 0;
}

// The offsets do not affect the width. The last digit's gap is taken off again: widths 10 and 12
// with gap 2 at scale 1 give 12 + 14 - 2 = 24.
float ccDrawNumbersVariableWidthCalcWidth(const std::string& digits, const std::vector<int>& widths,
                                          const std::vector<int>&, float gap, float scale) {
  const float g = gap * scale;
  float total = 0;
  for (char c : digits) {
    const size_t d = static_cast<size_t>(DigitOf(c));
    total += static_cast<float>(d < widths.size() ? widths[d] : 0) * scale + g;
  }
  return total - g;
}

// Returns the drawn width rounded to a whole number, not 0 like the other drawing functions here.
int ccDrawNumbersVariableWidth(const std::string& digits, float x, float y, const TImage& strip,
                               const std::vector<int>& widths, const std::vector<int>& offsets, float gap,
                               int centred, int snap, float scale) {
  const float g = gap * scale;
  const float total = ccDrawNumbersVariableWidthCalcWidth(digits, widths, offsets, gap, scale);
  if (centred != 0) {
    x -= total / 2.0f;
    if (snap != 0) x = ccSnap(x);
  }
  for (char c : digits) {
    const size_t d = static_cast<size_t>(DigitOf(c));
    const float offset = d < offsets.size() ? static_cast<float>(offsets[d]) : 0.0f;
    // The offset moves only this image to the left; the pen advances by width and gap alone, which
    // keeps the total in step with the measured width.
    plat::DrawImage(strip, x - offset * scale, y, static_cast<int>(d));
    x += static_cast<float>(d < widths.size() ? widths[d] : 0) * scale + g;
  }
  return static_cast<int>(std::floor(total + 0.5f));
}
