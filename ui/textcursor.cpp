/*
 * Draws text lines at a stored position; Output leaves the position alone, while NewLine and
 * OutputNL move y down by linegap.
 */
#include "ui/textcursor.h"

#include "common/textdraw.h"

void TTextCursor::Init(int32_t x_, int32_t y_, int32_t linegap_) {
  x = x_;
  y = y_;
  linegap = linegap_;
}

void TTextCursor::NewLine() { y += linegap; }

void TTextCursor::Output(const std::string& text) {
  ccDrawText(text, static_cast<float>(x), static_cast<float>(y), Shadow == 1 ? 1 : 0, 0);
}

void TTextCursor::OutputNL(const std::string& text) {
  Output(text);
  NewLine();
}
