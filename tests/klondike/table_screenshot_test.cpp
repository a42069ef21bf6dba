// The dealt Klondike table drawn for real (Mesa under a private Xvfb) and
// compared with the picture kept beside this test: seven columns with their
// last cards face up, the stock fan from x 115 to 230, the four foundations.
// To renew the kept picture after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new picture, and keep it.
#include <gtest/gtest.h>

#include <string>

#include "modes/klondike/klondike.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

class KlondikeScreenshotTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick Klondike test"); }
};

TEST_F(KlondikeScreenshotTest, DealtTableWithItsFan) {
  testsupport::TTableHarness h;
  if (!h.HasArt()) GTEST_SKIP() << "no card art";
  RegisterKlondikeMode();
  plat::SeedRnd(1234);
  GamePlay.Init(2, -1);
  auto* mode = dynamic_cast<TGameModeKlondike*>(GamePlay.GameMode.get());
  ASSERT_NE(mode, nullptr);
  mode->Init(testsupport::BuildDir() + "/layouts/klondike/klondike.layout", 0);
  for (int i = 0; i < 2000 && (mode->IsDealing() || mode->Stock->AnyFlight()); ++i) h.Tick();
  ASSERT_FALSE(mode->IsDealing());
  h.MoveMouse(-100, -100);
  h.Tick();

  // Real drawing for this frame: the harness's recorder steps aside.
  plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
  plat::SetDrawRecorder(nullptr);
  plat::SetClsColor(20, 90, 50);
  plat::Cls();
  GamePlay.Draw();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::SetDrawRecorder(recorder);
  ASSERT_TRUE(shot);
  testsupport::ExpectMatchesExpectedPicture(*shot, std::string(TARNWICK_EXPECTED_FOLDER) + "/dealt_table.png",
                                            testsupport::BuildDir() + "/klondike_dealt_table_actual.png");
}

}  // namespace
