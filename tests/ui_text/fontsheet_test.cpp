// The seven sizes of the packed font, drawn for real with their drop shadows
// through labels, read back from the canvas and compared with the expected
// picture kept beside this test. Set TARNWICK_UPDATE_EXPECTED=1 to write the
// picture anew after a deliberate change (then look at it before keeping it).
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "common/pakfile.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/imagefont.h"
#include "platform/window/display.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"
#include "tests/ui_text/fixtures.h"
#include "ui/gamefonts.h"
#include "ui/label.h"

namespace {

const char* kCarlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

std::string ExpectedPath() { return testsupport::SourceDir() + "/tests/ui_text/expected/fontsheet.png"; }

// Draws the sheet: each size on its own line in white with the dialogs' text
// shadow, over a dark green table colour.
void DrawSheet() {
  plat::ResetDrawState();
  plat::SetClsColor(20, 70, 40);
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  const std::pair<std::shared_ptr<TImageFont>, int> fonts[] = {
      {FontCalibri12, 12}, {FontCalibri14, 14}, {FontCalibri16, 16}, {FontCalibri18, 18},
      {FontCalibri20, 20}, {FontCalibri25, 25}, {FontCalibri34, 34}};
  auto shadow = TShadow::Create(1, 1, 0.6f);
  float y = 20;
  for (const auto& [font, size] : fonts) {
    auto label = TLabel::CreateSpecial("Calibri " + std::to_string(size) +
                                           ": Tarnwick solitaire \xE2\x80\x93 caf\xC3\xA9, na\xC3\xAFve, 0123456789",
                                       30, y, 0, 0, 0);
    label->Init(font, label->Color, shadow, 0, nullptr, nullptr, "");
    label->Draw(0, 0, 1);
    y += label->CalcHeight() + 12;
  }
  // The same text centred and right-aligned, and a wrapped block.
  auto centred = TLabel::CreateSpecial("Centred on 400", 400, 470, 1, 0, 0);
  centred->Init(FontCalibri20, TColor::Create(255, 220, 80), shadow, 0, nullptr, nullptr, "");
  centred->Draw(0, 0, 1);
  auto right = TLabel::CreateSpecial("Ending at 770", 770, 500, 2, 0, 0);
  right->Init(FontCalibri16, TColor::Create(180, 220, 255), shadow, 0, nullptr, nullptr, "");
  right->Draw(0, 0, 1);
  auto wrapped = TLabel::CreateSpecial("A longer line of text that the label wraps at two hundred pixels.", 30,
                                       500, 0, 200, 0);
  wrapped->Init(FontCalibri14, wrapped->Color, shadow, 0, nullptr, nullptr, "");
  wrapped->PreCalcWordWrap();
  wrapped->Draw(0, 0, 1);
}

TEST(FontSheet, SevenSizesWithShadowsMatchTheExpectedPicture) {
  REQUIRE_DISPLAY();
  if (!std::filesystem::exists(kCarlito)) GTEST_SKIP() << "no Carlito font on this machine";
  ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, "Tarnwick font sheet"));
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");

  // The store serves the font under the game's name, as the shipped pak does.
  const std::string res = testsupport::MakeTempDir("fontsheet") + "/";
  std::filesystem::copy_file(kCarlito, res + "calibri.ttf");
  auto saved = std::move(pakManager);
  pakManager = TPakFileManager::Create(res, ".pak");
  EXPECT_EQ(qmLoadGameFonts(), 7);
  ASSERT_TRUE(FontCalibri34);
  EXPECT_EQ(FontCalibri34->Size(), 34);

  DrawSheet();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  ASSERT_TRUE(shot);
  ASSERT_NO_FATAL_FAILURE(testsupport::ExpectMatchesExpectedPicture(
      *shot, ExpectedPath(), testsupport::BuildDir() + "/fontsheet-actual.png"));

  // Something was really drawn: bright text pixels on the dark table.
  int bright = 0;
  for (int x = 30; x < 400; ++x)
    for (int y = 20; y < 40; ++y) bright += (shot->ReadPixel(x, y) & 0xFF) > 200;
  EXPECT_GT(bright, 20);

  qmFreeGameFonts();
  pakManager = std::move(saved);
  plat::CloseGraphics();
}

}  // namespace
