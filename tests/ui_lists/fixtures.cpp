/*
 * Builds the faked surroundings of each test: the image, menu and sound folders share one
 * temporary directory, so what Picture and Sound write there is found by plain file name.
 */
#include "tests/ui_lists/fixtures.h"

#include <filesystem>

#include "common/errors.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/silent_wav.h"
#include "tests/support/test_display.h"

namespace liststest {

THosts::THosts() {
  ccGraphicalErrors = 0;
  Graphics.Folder = testsupport::MakeTempDir("uilists") + "/";
  Keys.MenuFolder = Graphics.Folder;
  Keys.SoundFolder = Graphics.Folder;
  Graphics.FadeMouseValue = 0;
}

THosts::~THosts() = default;

void THosts::Picture(const std::string& file, int w, int h, uint32_t argb) const {
  TPixmap p(w, h);
  p.ClearPixels(argb);
  plat::SavePixmapPNG(p, Graphics.Folder + file);
}

void THosts::Sound(const std::string& file) const { testsupport::WriteSilentWav(Graphics.Folder + file); }

void THosts::Point(int x, int y, int held, bool press) {
  Mouse.x = x;
  Mouse.y = y;
  Mouse.b1 = held;
  // Overwritten on each call, so a later Point without press clears a click nobody took.
  Mouse.h1 = press ? 1 : 0;
  Mouse.CalcButtonTotals();
}

}  // namespace liststest
