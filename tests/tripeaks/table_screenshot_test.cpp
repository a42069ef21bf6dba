// The Tri Peaks table drawn for real (Mesa under a private Xvfb) and compared
// with the pictures kept beside this test: a hint pointing into the stock,
// its card raised out of the fan, the result of a long streak with a token on
// its way to the score, the face-down peaks in the red back on the red felt,
// and "No moves left!" over the bottom row of cards.
// To renew the kept pictures after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new pictures, and keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/pakfile.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/particle.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/victoryparticles.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"

namespace {

const char* kCarlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

class TripeaksScreenshotTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick Tri Peaks test"); }

  void SetUp() override {
    TCanvasTest::SetUp();
    if (IsSkipped()) return;
    if (!h.HasArt()) GTEST_SKIP() << "no card art";
    if (!std::filesystem::exists(kCarlito)) GTEST_SKIP() << "no Carlito font on this machine";
    // The texts and the notice font, as start-up makes them.
    GameTextPath = testsupport::BuildDir() + "/data/text/";
    GameText = TGameText::Create("gametext.txt");
    const std::string res = testsupport::MakeTempDir("tripeaksshot") + "/";
    std::filesystem::copy_file(kCarlito, res + "calibri.ttf");
    savedPak_ = std::move(pakManager);
    pakManager = TPakFileManager::Create(res, ".pak");
    qmLoadGameFonts();
    Game->DataPrefix = testsupport::BuildDir() + "/";
    images.SetPath(testsupport::BuildDir() + "/data/graphics/");
    for (const char* name : {"helptextback", "helptextback2", "scoreplus", "scoreminus1"})
      images.Load(name, "", -1, 1);
    TSprellParticle::SetImage(testsupport::BuildDir() + "/data/graphics/particles.png");
    RegisterTripeaksMode();
    plat::SeedRnd(29);
    GamePlay.Init(4, 1);
    mode_ = dynamic_cast<TGameModeTripeaks*>(GamePlay.GameMode.get());
    ASSERT_NE(mode_, nullptr);
    ASSERT_TRUE(mode_->Init(testsupport::BuildDir() + "/layouts/tripeaks/001.layout", 0));
    mode_->CardBackground = 1;
    for (int i = 0; i < 20000 && !Settled(); ++i) h.Tick();
    ASSERT_TRUE(Settled());
    h.MoveMouse(-100, -100);
    h.Tick();
  }

  void TearDown() override {
    if (savedPak_) {
      qmFreeGameFonts();
      pakManager = std::move(savedPak_);
    }
    GameText.reset();
    ParticleSprites.reset();
    VictoryParticles.reset();
    GamePlay.ShowVictoryParticles = 0;
    TGamePlay::RegisterGameMode(4, nullptr);
    TCanvasTest::TearDown();
  }

  bool Settled() const {
    for (const auto& c : *mode_->Stock->Cards)
      if (c->IsMoving) return false;
    return mode_->DealAnimationFinished && mode_->Stock->StockCard1;
  }

  // The table drawn for real over the felt picture of that name from the
  // game's packed resources, or over a plain green when none is named.
  std::unique_ptr<TPixmap> DrawTable(const std::string& felt = "") {
    std::unique_ptr<TImage> background;
    if (!felt.empty()) {
      background = TPakFileManager::Create(testsupport::BuildDir() + "/data/resources/", ".pak")->GetImage(felt, -1);
      if (!background) ADD_FAILURE() << "no " << felt << " in the packed resources";
    }
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    plat::SetClsColor(20, 90, 50);
    plat::Cls();
    plat::SetBlend(plat::ALPHABLEND);
    if (background) plat::DrawImage(*background, 0, 0);
    GamePlay.Draw();
    auto shot = plat::GrabPixmap(0, 0, 800, 600);
    plat::SetDrawRecorder(recorder);
    return shot;
  }

  void ExpectPicture(const std::string& name) {
    auto shot = DrawTable();
    ASSERT_TRUE(shot);
    testsupport::ExpectMatchesExpectedPicture(*shot, std::string(TARNWICK_EXPECTED_FOLDER) + "/" + name + ".png",
                                              testsupport::BuildDir() + "/tripeaks_" + name + "_actual.png");
  }

  testsupport::TTableHarness h;
  TGameModeTripeaks* mode_ = nullptr;
  std::unique_ptr<TPakFileManager> savedPak_;
};

TEST_F(TripeaksScreenshotTest, AStockHintRaisedOutOfTheFan) {
  TGameModeTripeaks& m = *mode_;
  // A waste card no face-up layout card fits; a card six below the top of
  // the stock fits the first face-up layout card.
  TCardList& pile = *m.Stock->Cards;
  const TCard* target = nullptr;
  for (const auto& c : *m.Cards)
    if (c->Opened) {
      target = c.get();
      break;
    }
  ASSERT_NE(target, nullptr);
  const int fit = target->CardNumber % 13 + 1;
  int waste = 1;
  while (true) {
    bool any = false;
    for (const auto& c : *m.Cards) any |= c->Opened && m.CheckIfMatchingCards(m.Stock->StockCard1.get(), c.get());
    if (!any) break;
    m.Stock->StockCard1->CardNumber = ++waste;
    ASSERT_LE(waste, 13) << "every waste value has a play";
  }
  m.Stock->StockCard1->UpdateCardImage();
  for (int i = 0; i <= pile.CurrentPosition; ++i) {
    TCard& s = pile.At(i);
    bool fitsAny = false;
    for (const auto& c : *m.Cards) fitsAny |= c->Opened && m.CheckIfMatchingCards(c.get(), &s);
    if (fitsAny) s.CardNumber = m.Stock->StockCard1->CardNumber;  // as dead as the waste
  }
  pile.At(pile.CurrentPosition - 6).CardNumber = fit;
  for (const auto& c : pile) c->UpdateCardImage();
  m.ResetHintTimer(100);
  h.Tick(21 + 100 + 200);  // the hold: the card raised, both marks lit
  ASSERT_TRUE(m.CurrentHint);
  ASSERT_EQ(m.CurrentHint->FirstCard.get(), &pile.At(pile.CurrentPosition - 6));
  ExpectPicture("stock_hint");
}

TEST_F(TripeaksScreenshotTest, AStreakResultWithATokenInFlight) {
  TGameModeTripeaks& m = *mode_;
  m.ShowHelpMessage = 0;
  m.BonusCardX = 400;
  m.BonusCardY = 300;
  m.BonusCounter = 9;
  m.CheckBonusCounter();
  m.EndBonus();  // a streak of nine: 250
  for (int i = 0; i < 60; ++i) {
    h.Tick();
    h.Frame();  // the token's trail grows frame by frame
  }
  ExpectPicture("streak_result");
}

// Every felt has a card back of its own colour; the red back on the red felt
// is the pair the game deals most alike. The peaks' face-down cards overlap
// one another, and each must still stand apart from the felt and from the
// card under it: a light rim runs round the back.
TEST_F(TripeaksScreenshotTest, FaceDownPeaksInTheRedBackOnTheRedFelt) {
  mode_->CardBackground = 2;
  mode_->ShowHelpMessage = 0;
  auto shot = DrawTable("gamescreen3.jpg");
  ASSERT_TRUE(shot);
  // The top card of the first peak shows its whole top edge against the felt.
  const TCard* apex = nullptr;
  for (const auto& c : *mode_->Cards)
    if (!c->Opened && (!apex || c->y < apex->y || (c->y == apex->y && c->x < apex->x))) apex = c.get();
  ASSERT_NE(apex, nullptr);
  const int x = static_cast<int>(apex->x), top = static_cast<int>(apex->y) - 50;
  auto light = [&](int y) {
    const std::uint32_t p = shot->ReadPixel(x, y);
    return std::min({p >> 16 & 255, p >> 8 & 255, p & 255}) > 200;
  };
  int rim = 0;
  for (int y = top; y < top + 8; ++y) rim += light(y);
  EXPECT_GE(rim, 2) << "rows of the light rim at the card's top edge";
  EXPECT_FALSE(light(top - 3)) << "the felt above the card";
  testsupport::ExpectMatchesExpectedPicture(*shot, std::string(TARNWICK_EXPECTED_FOLDER) + "/red_backs_red_felt.png",
                                            testsupport::BuildDir() + "/tripeaks_red_backs_red_felt_actual.png");
}

// "No moves left!" stands over the bottom row of face-up cards: its panel
// hides a card's white face well enough that the white letters keep the
// contrast of small print on a dark ground (7 : 1) there as over the felt.
TEST_F(TripeaksScreenshotTest, NoMovesLeftOverTheBottomRowOfCards) {
  mode_->ShowHelpMessage = 0;
  mode_->HintList.emplace();  // the search found nothing
  auto shot = DrawTable("gamescreen1.jpg");
  ASSERT_TRUE(shot);
  const TCard* low = nullptr;
  for (const auto& c : *mode_->Cards)
    if (c->Opened && (!low || c->x < low->x)) low = c.get();
  ASSERT_NE(low, nullptr);
  // The panel's band at y 384 lies above the first line's letters, over the
  // card's white face right of its top pips.
  const int x = static_cast<int>(low->x) + 26, y = 384;
  ASSERT_LT(low->y - 50, y) << "the bottom row reaches under the notice";
  auto linear = [](std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const std::uint32_t p = shot->ReadPixel(x, y);
  const double ground = 0.2126 * linear(p >> 16 & 255) + 0.7152 * linear(p >> 8 & 255) + 0.0722 * linear(p & 255);
  EXPECT_GE(1.05 / (ground + 0.05), 7.0) << "white letters on the notice over a white card face";
  testsupport::ExpectMatchesExpectedPicture(*shot, std::string(TARNWICK_EXPECTED_FOLDER) + "/no_moves_over_cards.png",
                                            testsupport::BuildDir() + "/tripeaks_no_moves_over_cards_actual.png");
}

}  // namespace
