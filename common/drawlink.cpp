/*
 * Keeps one process-wide set of screen and font hooks, with fixed fallbacks so the size and width
 * queries work before anything is connected.
 */
#include "common/drawlink.h"

TDrawLink& DrawLink() {
  static TDrawLink link;
  return link;
}

int ccScreenWidth() { return DrawLink().ScreenWidth ? *DrawLink().ScreenWidth : 800; }

int ccScreenHeight() { return DrawLink().ScreenHeight ? *DrawLink().ScreenHeight : 600; }

double ccBitmapStringWidth(const TBitmapFont& font, const std::string& text) {
  return DrawLink().BitmapStringWidth ? DrawLink().BitmapStringWidth(font, text) : 0.0;
}
