#pragma once
// What the text and widget tests share: a scripted keyboard and mouse, a
// drawing recorder, small bitmap-font descriptors and file helpers.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/recorder.h"
#include "ui/uiinput.h"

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

// Records the drawing calls made while it lives, starting from a fresh state.
class TRecording {
 public:
  TRecording();
  ~TRecording();
  plat::TDrawRecorder Rec;
  std::vector<plat::TDrawRecord> Of(plat::TDrawOp op) const;
};

// A descriptor line for one glyph.
std::string Glyph(int id, int x, int y, int w, int h, int xoff, int yoff, int adv);
// A descriptor with the usual header lines (info, common, page, chars) and the
// given glyph lines; scaleLine is put first when not empty.
std::string Descriptor(const std::vector<std::string>& glyphs, const std::string& scaleLine = "",
                       int lineHeight = 0);
std::vector<uint8_t> Bytes(const std::string& s);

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
