/*
 * Measures and draws a text label, either as one line or as word-wrapped lines. W and H are stored
 * unscaled, while CalcWidth and CalcHeight return them multiplied by Scale. For wrapped text
 * PreCalcWordWrap must run before Draw, and again after the text, font, wrap width or Scale
 * changes, because Draw only walks the stored lines.
 */
#include "ui/label.h"

#include "common/stringhelpers.h"
#include "common/textdraw.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "ui/bitmapfont.h"
#include "common/wordwrap.h"

std::shared_ptr<TLabel> TLabel::CreateSpecial(const std::string& text, float x, float y, int32_t alignment,
                                              int32_t wordWrap, int32_t centreVertically) {
  auto l = std::make_shared<TLabel>();
  l->Text = text;
  l->X = x;
  l->Y = y;
  l->Alignment = alignment;
  l->WordWrap = wordWrap;
  l->CentreVertically = centreVertically;
  l->Color = TColor::Create(255, 255, 255, 1.0f);
  return l;
}

float TLabel::CalcWidth() {
  if (!BitmapFont) {
    SelectImageFont();
    W = static_cast<float>(plat::TextWidth(Text));
  } else {
    W = static_cast<float>(BitmapFont->StringWidth(Text));
  }
  // With a stored W of 200 and Scale 0.5 the result is 100, but W stays 200.
  return W * Scale;
}

float TLabel::CalcHeight() {
  if (WordWrap <= 0) return TFont::CalcHeight() * Scale;
  // Before any wrapping there are no lines, and H keeps its earlier value.
  if (TotalLines > 0) CalcWordWrappedHeight();
  return H * Scale;
}

void TLabel::CalcSize() {
  CalcWidth();
  CalcHeight();
}

void TLabel::CalcWordWrappedHeight() { H = static_cast<float>(TotalLines * LineGap); }

void TLabel::SetLineGap(int32_t gap) {
  LineGap = gap;
  CalcWordWrappedHeight();
}

void TLabel::AutoScale(float maxWidth) {
  CalcWidth();
  // Only shrinks: W 400 against 300 gives 0.75. A text that fits keeps whatever Scale was set
  // before.
  if (W > maxWidth) Scale = maxWidth / W;
}

void TLabel::PreCalcWordWrap() {
  SelectImageFont();
  TextArray = ccWordWrapArray(ccSplitStringIntoLines(Text), static_cast<int>(WordWrap), BitmapFont.get(), Scale);
  TotalLines = static_cast<int32_t>(TextArray.size());
  // A gap set beforehand is kept; 0 takes the font's line height, which then stays for later
  // calls.
  if (LineGap == 0) {
    LineGap = BitmapFont ? static_cast<int32_t>(BitmapFont->StringHeight(BitmapFont->TestString))
                         : plat::TextHeight("");
  }
  CalcWordWrappedHeight();
}

int32_t TLabel::Draw(float offsetX, float offsetY, int32_t applyColour) {
  if (Visible == 0) return 0;
  float sx = 1, sy = 1;
  if (Scale != 1.0f) {
    plat::GetScale(sx, sy);
    // Multiplied into the current scale, so a label inside scaled drawing follows it; the old
    // scale is put back at the end.
    plat::SetScale(sx * Scale, sy * Scale);
  }
  SelectImageFont();
  float alpha = Alpha;
  if (applyColour != 0 && Color) {
    Color->Apply();
    // The label's and the colour's alpha multiply: 0.5 and 0.5 draw at 0.25.
    alpha *= Color->Alpha;
  }
  if (alpha != 1.0f) plat::SetAlpha(alpha);

  if (WordWrap > 0) {
    float y = Y + offsetY;
    for (int32_t i = 0; i < TotalLines && i < static_cast<int32_t>(TextArray.size()); ++i) {
      DrawTextLine(TextArray[i], X + offsetX, y, applyColour);
      y += static_cast<float>(LineGap) * Scale;
    }
  } else if (CentreVertically != 0) {
    float d = H / 2;
    if (BitmapFont) {
      CalcHeight();
      float csx, csy;
      plat::GetScale(csx, csy);
      // The height is brought to the scale in force, label included: H 20 at scale 2 gives 20, so
      // Y 100 starts at 80.
      d = (H / 2) * csy;
    }
    DrawTextLine(Text, X + offsetX, offsetY + (Y - d), applyColour);
  } else {
    DrawTextLine(Text, X + offsetX, Y + offsetY, applyColour);
  }

  if (Scale != 1.0f) plat::SetScale(sx, sy);
  TColor::Restore();
  return 1;
}

void TLabel::DrawTextLine(const std::string& text, float x, float y, int32_t applyColour) {
  // RoundCoords at 1 rounds both axes, otherwise each axis has its own flag. Those separate flags
  // reach only the bitmap font; image font text is given RoundCoords alone.
  const int32_t rx = RoundCoords == 1 ? 1 : RoundXCoord;
  const int32_t ry = RoundCoords == 1 ? 1 : RoundYCoord;
  if (Shadow) {
    Shadow->ApplyToText();
    if (applyColour != 0 && Color) ccTextAlpha = Color->Alpha;
    if (!BitmapFont)
      ccDrawTextAligned(text, x, y, 1, Alignment, RoundCoords);
    else
      BitmapFont->DrawAlignedWithShadow(text, x, y, Alignment, rx, ry);
  } else {
    if (!BitmapFont)
      ccDrawTextAligned(text, x, y, 0, Alignment, RoundCoords);
    else
      BitmapFont->DrawAligned(text, x, y, Alignment, rx, ry, 0);
  }
}
