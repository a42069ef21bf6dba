#pragma once
// What the text and widget tests share: a scripted keyboard and mouse, a
// drawing recorder, small bitmap-font descriptors and file helpers.
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/draw_recording.h"
#include "ui/uiinput.h"

class TBitmapFont;

namespace uitest {

// Keyboard and mouse driven by the test, installed for its lifetime.
class TFakeInput : public TUiInput {
 public:
  TFakeInput() { SetUiInput(this); }
  ~TFakeInput() override { SetUiInput(nullptr); }

  std::deque<int> Chars;  // typed characters waiting
  std::set<int> Held;     // keys held
  int BlockKeys = 0;
  int KeyFlushes = 0, AllFlushes = 0;
  int X = 0, Y = 0, Buttons = 0, Pointer = 0;

  void Type(const std::vector<int>& codes) { Chars.insert(Chars.end(), codes.begin(), codes.end()); }
  void TypeText(const std::string& ascii) {
    for (unsigned char c : ascii) Chars.push_back(c);
  }

  int KeyDown(int key) override { return Held.count(key) ? 1 : 0; }
  int GetChar() override {
    if (Chars.empty()) return 0;
    const int c = Chars.front();
    Chars.pop_front();
    return c;
  }
  void FlushKeys() override {
    ++KeyFlushes;
    Chars.clear();
  }
  void FlushAll() override {
    ++AllFlushes;
    Chars.clear();
  }
  void SetBlockKeys(int on) override { BlockKeys = on; }
  int MouseX() override { return X; }
  int MouseY() override { return Y; }
  int MouseButtonsHeld() override { return Buttons; }
  int PointerHeight() override { return Pointer; }
};

using testsupport::TRecording;

// A descriptor line for one glyph.
std::string Glyph(int id, int x, int y, int w, int h, int xoff, int yoff, int adv);
// A descriptor with the usual header lines (info, common, page, chars) and the
// given glyph lines; scaleLine is put first when not empty.
std::string Descriptor(const std::vector<std::string>& glyphs, const std::string& scaleLine = "",
                       int lineHeight = 0);
std::vector<uint8_t> Bytes(const std::string& s);
// A font over a blank page whose every printable glyph is 10 x 10 and
// advances 10 pixels.
std::shared_ptr<TBitmapFont> TenPixelFont();

// Writes a file (folders made as needed).
void WriteFile(const std::string& path, const std::string& bytes);

// Catches the fatal report and gives its message ("" when nothing failed).
template <class F>
std::string FatalMessage(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace uitest
