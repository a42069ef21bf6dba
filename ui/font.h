#pragma once
// A loaded font bound to a text colour, an inverse colour and a drop shadow,
// made current with one call. The colours and the shadow are the caller's own
// objects, shared: changing them later changes the font.
#include <cstdint>
#include <memory>
#include <string>

#include "common/color.h"

class TBitmapFont;
class TImageFont;
class TShadow;

class TFont {
 public:
  std::shared_ptr<TBitmapFont> BitmapFont;  // when set, used in place of ImageFont
  std::shared_ptr<TColor> Color;
  int32_t FixedWidth = 0;  // carried for the text-input dialog
  std::shared_ptr<TImageFont> ImageFont;  // none selects the default font
  std::shared_ptr<TColor> InverseColor;   // highlighted text
  std::string Name;
  std::shared_ptr<TShadow> Shadow;  // none: no shadow
  float H = 0;          // height from the last CalcHeight, unscaled
  double OldScale = 0;  // the bitmap font's scale saved by ApplyScale

  virtual ~TFont() = default;

  static std::shared_ptr<TFont> Create(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> color,
                                       std::shared_ptr<TShadow> shadow, int32_t fixedWidth,
                                       std::shared_ptr<TBitmapFont> bitmapFont,
                                       std::shared_ptr<TColor> inverseColor, const std::string& name);
  void Init(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> color, std::shared_ptr<TShadow> shadow,
            int32_t fixedWidth, std::shared_ptr<TBitmapFont> bitmapFont, std::shared_ptr<TColor> inverseColor,
            const std::string& name);

  // Colour, shadow settings and font made current.
  void Apply();
  void ApplyCustomColor(const std::shared_ptr<TColor>& color);
  // The inverse colour and the font; the shadow settings are left alone.
  void ApplyInverse();
  void ApplyScale(float scale);
  void RestoreScale();
  virtual float CalcHeight();
  void Kill();

 protected:
  // Selects ImageFont in the drawing layer unless a bitmap font draws.
  void SelectImageFont() const;
};
