/*
 * Gives each widget test its pictures, sounds and mouse. SetUp fills a temporary folder, and
 * Keys.Folder has to be set before the first picture, since MakePicture saves under it. Mouse
 * calls change the shared GameMouse directly, so a test places and presses it, calls Manage, then
 * calls NextTick. NextTick clears only mouse presses; typed keys stay in Keys.
 */
#include "tests/ui_widgets/widget_fixture.h"

#include <filesystem>

#include "common/errors.h"
#include "common/gamelink.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/silent_wav.h"
#include "tests/support/test_display.h"
#include "ui/mousepointer.h"

namespace wtest {

void WidgetTest::SetUp() {
  Delta = 1.0f;
  ccGraphicalErrors = 0;  // as after start-up: a fatal report throws
  Keys.Folder = testsupport::MakeTempDir("widgets") + "/";
  std::filesystem::create_directories(Keys.Folder + "menus");
  std::filesystem::create_directories(Keys.Folder + "sound");
  testsupport::WriteSilentWav(Keys.Folder + "sound/buttonMO.wav");
  testsupport::WriteSilentWav(Keys.Folder + "sound/buttonclick.wav");
  for (const char* name : {"OK", "Cancel", "Yes", "No"}) {
    MakePicture(name, 100, 40, 0xFF406080);
    MakePicture(std::string(name) + "MO", 100, 40, 0xFF60A0C0);
  }
  NextTick();
}

void WidgetTest::TearDown() {}

void WidgetTest::MakePicture(const std::string& name, int w, int h, uint32_t argb) {
  TPixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.WritePixel(x, y, argb);
  // ASSERT_TRUE leaves only this helper: the test is marked failed, but the caller runs on.
  ASSERT_TRUE(plat::SavePixmapPNG(p, Keys.Folder + "menus/" + name + ".png"));
}

std::shared_ptr<TImage> WidgetTest::MakeBackground(int w, int h) { return std::make_shared<TImage>(w, h); }

void WidgetTest::NextTick() { GameMouse().ClearMouseHit(); }

void WidgetTest::MoveMouse(int x, int y) {
  GameMouse().x = x;
  GameMouse().y = y;
}

void WidgetTest::PressMouse(int button) {
  // Both halves come before the next Manage call, which therefore sees a complete click.
  GameMouse().ButtonDown(button);
  GameMouse().ButtonUp(button);
}

}  // namespace wtest
