#pragma once
// A bitmap font as the common text helpers see it: they measure and draw
// through it without knowing the widgets' font type (ui/bitmapfont.h), which
// is the one kind there is.
#include <cstdint>
#include <string>

class TBitmapText {
 public:
  virtual ~TBitmapText() = default;
  virtual double StringWidth(const std::string& text) const = 0;
  virtual void Draw(const std::string& text, double x, double y, int centreX, int rightAlign, int32_t roundX,
                    int32_t roundY, int32_t shadow, int32_t centreY) = 0;
};
