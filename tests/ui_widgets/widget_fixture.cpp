#include "tests/ui_widgets/widget_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/gamelink.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/test_display.h"
#include "ui/mousepointer.h"

namespace wtest {

namespace {

// A mono 16-bit PCM WAV of a few silent samples.
void WriteWav(const std::string& path) {
  const uint32_t samples = 64, dataBytes = samples * 2;
  std::string b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
  };
  auto u16 = [&b](uint16_t v) {
    b += static_cast<char>(v & 255);
    b += static_cast<char>(v >> 8);
  };
  b += "RIFF";
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  b += "data";
  u32(dataBytes);
  b += std::string(dataBytes, '\0');
  std::ofstream(path, std::ios::binary) << b;
}

}  // namespace

void TTestKeys::Press(int key) {
  ++Hits[key];
  if (key == 13 || key == 27 || key == 32 || key == 8) Chars.push_back(key);
}

void TTestKeys::Type(const std::string& text) {
  for (unsigned char c : text) Chars.push_back(c);
}

int TTestKeys::KeyHit(int key) {
  auto it = Hits.find(key);
  if (it == Hits.end() || it->second == 0) return 0;
  Hits.erase(it);
  return 1;
}

int TTestKeys::GetChar() {
  if (Chars.empty()) return 0;
  const int c = Chars.front();
  Chars.pop_front();
  return c;
}

void TTestKeys::FlushKeys() {
  Chars.clear();
  Hits.clear();
}

void TTestKeys::FlushAll() {
  ++AllFlushes;
  FlushKeys();
  GameMouse().ClearButtons();
}

void WidgetTest::SetUp() {
  Delta = 1.0f;
  ccGraphicalErrors = 0;  // as after start-up: a fatal report throws
  Keys.Folder = testsupport::MakeTempDir("widgets") + "/";
  std::filesystem::create_directories(Keys.Folder + "menus");
  std::filesystem::create_directories(Keys.Folder + "sound");
  WriteWav(Keys.Folder + "sound/buttonMO.wav");
  WriteWav(Keys.Folder + "sound/buttonclick.wav");
  for (const char* name : {"OK", "Cancel", "Yes", "No"}) {
    MakePicture(name, 100, 40, 0xFF406080);
    MakePicture(std::string(name) + "MO", 100, 40, 0xFF60A0C0);
  }
  SetUiInput(&Keys);
  SetWidgetHost(&Keys);
  GameMouse() = TMousePointer();
  NextTick();
}

void WidgetTest::TearDown() {
  SetUiInput(nullptr);
  SetWidgetHost(nullptr);
  GameMouse() = TMousePointer();
}

void WidgetTest::MakePicture(const std::string& name, int w, int h, uint32_t argb) {
  TPixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.WritePixel(x, y, argb);
  ASSERT_TRUE(plat::SavePixmapPNG(p, Keys.Folder + "menus/" + name + ".png"));
}

std::shared_ptr<TImage> WidgetTest::MakeBackground(int w, int h) { return std::make_shared<TImage>(w, h); }

void WidgetTest::NextTick() { GameMouse().ClearMouseHit(); }

void WidgetTest::MoveMouse(int x, int y) {
  GameMouse().x = x;
  GameMouse().y = y;
}

void WidgetTest::PressMouse(int button) {
  GameMouse().ButtonDown(button);
  GameMouse().ButtonUp(button);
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

}  // namespace wtest
