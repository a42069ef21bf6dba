#pragma once
// What the common drawing helpers need from higher folders, declared low so
// that common code never includes them: the logical screen size (the core's
// ScreenWidth and ScreenHeight) and the bitmap font's measuring and drawing
// (the widgets' TBitmapFont). The core connects the screen size when the game
// object is made (until then it is 800 x 600); the bitmap font connects its own
// measuring and drawing as soon as it is part of the program.
#include <functional>
#include <string>

class TBitmapFont;

struct TDrawLink {
  const int* ScreenWidth = nullptr;   // null: 800
  const int* ScreenHeight = nullptr;  // null: 600
  std::function<double(const TBitmapFont& font, const std::string& text)> BitmapStringWidth;
  std::function<void(TBitmapFont& font, const std::string& text, double x, double y, int centreX, int rightAlign,
                     int roundX, int roundY, int shadow, int centreY)>
      BitmapDraw;
};

TDrawLink& DrawLink();

// The logical screen.
int ccScreenWidth();
int ccScreenHeight();
// TBitmapFont.StringWidth through the link (0 while unlinked).
double ccBitmapStringWidth(const TBitmapFont& font, const std::string& text);
