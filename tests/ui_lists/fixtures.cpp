#include "tests/ui_lists/fixtures.h"

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/test_display.h"

namespace liststest {

THosts::THosts() {
  ccGraphicalErrors = 0;
  Graphics.Folder = testsupport::MakeTempDir("uilists") + "/";
  Keys.MenuFolder = Graphics.Folder;
  Keys.SoundFolder = Graphics.Folder;
  SetUiInput(&Keys);
  SetWidgetHost(&Keys);
  SetGraphicsHost(&Graphics);
  SetEffectsHost(&Effects);
  SetLoadingScreenHost(&Loading);
  SetGameMouse(&Mouse);
}

THosts::~THosts() {
  SetGameMouse(nullptr);
  SetLoadingScreenHost(nullptr);
  SetEffectsHost(nullptr);
  SetGraphicsHost(nullptr);
  SetWidgetHost(nullptr);
  SetUiInput(nullptr);
}

void THosts::Picture(const std::string& file, int w, int h, uint32_t argb) const {
  TPixmap p(w, h);
  p.ClearPixels(argb);
  plat::SavePixmapPNG(p, Graphics.Folder + file);
}

void THosts::Sound(const std::string& file) const {
  // 16-bit mono PCM at 22050 Hz, 64 silent samples.
  auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t data = 128;
  std::string w = "RIFF";
  le(w, 36 + data, 4);
  w += "WAVEfmt ";
  le(w, 16, 4);
  le(w, 1, 2);
  le(w, 1, 2);
  le(w, 22050, 4);
  le(w, 44100, 4);
  le(w, 2, 2);
  le(w, 16, 2);
  w += "data";
  le(w, data, 4);
  w += std::string(data, '\0');
  std::ofstream(Graphics.Folder + file, std::ios::binary) << w;
}

void THosts::Point(int x, int y, int held, bool press) {
  Mouse.x = x;
  Mouse.y = y;
  Mouse.b1 = held;
  Mouse.h1 = press ? 1 : 0;
  Mouse.CalcButtonTotals();
}

TRecording::TRecording() {
  plat::ResetDrawState();
  plat::SetDrawRecorder(&Rec);
}

TRecording::~TRecording() {
  plat::SetDrawRecorder(nullptr);
  plat::ResetDrawState();
}

std::vector<plat::TDrawRecord> TRecording::Of(plat::TDrawOp op) const {
  std::vector<plat::TDrawRecord> out;
  for (const auto& r : Rec.Records)
    if (r.Op == op) out.push_back(r);
  return out;
}

}  // namespace liststest
