#pragma once
// What the text and widget tests share: a scripted keyboard and mouse, a
// drawing recorder, small bitmap-font descriptors and file helpers.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/draw_recording.h"
#include "tests/support/fake_hosts.h"

class TBitmapFont;

namespace uitest {

// Keyboard and mouse driven by the test, installed for its lifetime.
using TFakeInput = testsupport::TFakeUi;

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
