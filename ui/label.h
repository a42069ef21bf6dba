#pragma once
// A piece of text with a font, position, alignment, scale, alpha, optional
// vertical centring, pixel rounding and word wrap, that draws itself. The
// wrapped lines and the sizes are measured once (PreCalcWordWrap, CalcSize)
// and kept, so drawing never measures again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/font.h"

class TLabel : public TFont {
 public:
  float Alpha = 1.0f;           // multiplied with the colour's alpha
  int32_t CentreVertically = 0;  // 1: Y is the vertical centre of a one-line label
  int32_t LineGap = 0;           // pixels between wrapped lines
  float Scale = 1.0f;
  float X = 0, Y = 0;
  int32_t RoundCoords = 1;       // round the drawing position on both axes
  int32_t RoundXCoord = 0, RoundYCoord = 0;  // per axis, bitmap fonts only
  int32_t Visible = 1;
  float W = 0;                   // width from the last CalcWidth, unscaled
  int32_t Alignment = 0;         // 0 left, 1 centred, 2 right (3 centred both ways, bitmap fonts)
  std::string Text;
  std::vector<std::string> TextArray;  // wrapped lines
  int32_t TotalLines = 0;
  int32_t WordWrap = 0;          // wrap width; 0 or less: one line

  // A label with white text; bind its font with Init afterwards.
  static std::shared_ptr<TLabel> CreateSpecial(const std::string& text, float x, float y, int32_t alignment,
                                               int32_t wordWrap, int32_t centreVertically);

  // Shrinks Scale so the text fits maxWidth; never grows it back.
  void AutoScale(float maxWidth);
  float CalcHeight() override;
  void CalcSize();
  // W = unscaled width; returns it scaled.
  float CalcWidth();
  void CalcWordWrappedHeight();
  // Draws at the position plus the offsets; 0 when invisible (nothing
  // changes then), else 1, leaving white at alpha 1 and the scale as it was.
  int32_t Draw(float offsetX, float offsetY, int32_t applyColour);
  void DrawTextLine(const std::string& text, float x, float y, int32_t applyColour);
  void PreCalcWordWrap();
  void SetLineGap(int32_t gap);
};
