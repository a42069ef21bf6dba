/*
 * Binds a font to its colours and shadow and makes them current for drawing. Each operation takes
 * one of two paths: a bitmap font carries its own scale and measures itself, while otherwise the
 * image font is selected in the drawing layer, which holds the scale. The Apply methods change
 * drawing state that stays in force afterwards, and ApplyScale is to be paired with RestoreScale.
 */
#include "ui/font.h"

#include "common/textdraw.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "ui/bitmapfont.h"

std::shared_ptr<TFont> TFont::Create(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> color,
                                     std::shared_ptr<TShadow> shadow, int32_t fixedWidth,
                                     std::shared_ptr<TBitmapFont> bitmapFont, std::shared_ptr<TColor> inverseColor,
                                     const std::string& name) {
  auto f = std::make_shared<TFont>();
  f->Init(std::move(imageFont), std::move(color), std::move(shadow), fixedWidth, std::move(bitmapFont),
          std::move(inverseColor), name);
  return f;
}

void TFont::Init(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> color,
                 std::shared_ptr<TShadow> shadow, int32_t fixedWidth, std::shared_ptr<TBitmapFont> bitmapFont,
                 std::shared_ptr<TColor> inverseColor, const std::string& name) {
  ImageFont = std::move(imageFont);
  BitmapFont = std::move(bitmapFont);
  Color = std::move(color);
  Shadow = std::move(shadow);
  FixedWidth = fixedWidth;
  InverseColor = std::move(inverseColor);
  Name = name;
  // This is a virtual call, so a label set up through Init measures itself with its own
  // CalcHeight.
  CalcHeight();
}

void TFont::SelectImageFont() const {
  if (!BitmapFont) plat::SetImageFont(ImageFont.get());
}

void TFont::Apply() { ApplyCustomColor(Color); }

void TFont::ApplyCustomColor(const std::shared_ptr<TColor>& color) {
  if (color) color->Apply();
  if (Shadow) {
    Shadow->ApplyToText();
    // Set after ApplyToText so that the colour's alpha has the last word.
    if (color) ccTextAlpha = color->Alpha;
  }
  SelectImageFont();
}

void TFont::ApplyInverse() {
  // Without an inverse colour the current drawing colour simply stays.
  if (InverseColor) InverseColor->Apply();
  SelectImageFont();
}

void TFont::ApplyScale(float scale) {
  if (!BitmapFont) {
    plat::SetScale(scale, scale);
    return;
  }
  // There is one saved value, so pairs cannot nest: from scale 1, applying 2 and then 3 leaves 2
  // to be restored. The image font path always goes back to 1.
  OldScale = BitmapFont->ScaleFactor;
  BitmapFont->ScaleFactor = scale;
}

void TFont::RestoreScale() {
  if (!BitmapFont)
    plat::SetScale(1, 1);
  else
    BitmapFont->ScaleFactor = OldScale;
}

float TFont::CalcHeight() {
  if (!BitmapFont) {
    SelectImageFont();
    H = static_cast<float>(plat::TextHeight(""));
  } else {
    H = static_cast<float>(BitmapFont->StringHeight(BitmapFont->TestString));
  }
  return H;
}

void TFont::Kill() {
  // Only this font's references are dropped; colours and shadows held elsewhere live on.
  ImageFont.reset();
  BitmapFont.reset();
  Color.reset();
  InverseColor.reset();
  Shadow.reset();
}
