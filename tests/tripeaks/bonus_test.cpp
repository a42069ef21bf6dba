// The streak bonus: tokens from the fifth play of a streak, their arrival
// and credit, the result a draw or an undo shows, the end of the layout
// waiting for the tokens and the result, and a restart dropping the result.
#include <algorithm>

#include "graphics/imagebank.h"
#include "table/gameplay.h"
#include "tests/tripeaks/tripeaks_fixture.h"

namespace tripeakstest {
namespace {

class TripeaksBonusTest : public TripeaksTableTest {
 protected:
  // A waste Ace and a chain of `plays` layout cards 2, 3, ... each playable
  // on the one before, plus `extra` Kings that fit none of them.
  TGameModeTripeaks& Chain(int plays, int extra = 1) {
    TGameModeTripeaks& m = Settled(plays + extra);
    m.Stock->StockCard1->CardNumber = 1;
    for (int i = 0; i < m.Cards->Count(); ++i) m.Cards->At(i).CardNumber = i < plays ? i + 2 : 13;
    h.Sounds.ClearPlayed();
    return m;
  }
  static int Total() { return GamePlay.Score + GamePlay.ScoreAdder; }
  bool Heard(const char* name) const {
    const auto& played = h.Sounds.Played();
    return std::find(played.begin(), played.end(), name) != played.end();
  }
};

TEST_F(TripeaksBonusTest, TheFifthPlaySendsATokenThatCreditsFiftyOnTick134) {
  TGameModeTripeaks& m = Chain(5);
  for (int i = 0; i < 4; ++i) Play(0);
  EXPECT_TRUE(m.BonusList.empty());
  EXPECT_EQ(m.BonusCounter, 4);
  const TCard& fifth = m.Cards->At(0);
  Click(fifth);  // tick 1
  ASSERT_EQ(m.BonusList.size(), 1u);
  EXPECT_EQ(m.BonusCounter, 5);
  EXPECT_EQ(m.BonusList[0]->Points, 50);
  h.Frame();
  const auto band = h.Drawn(images.FindTImage("helptextback"));
  ASSERT_EQ(band.size(), 1u) << "the streak counter";
  EXPECT_EQ(band[0].Y, 556);
  h.Tick(132);  // tick 133
  EXPECT_FALSE(Heard("BONUS"));
  const int before = Total();
  h.Tick();  // tick 134
  EXPECT_TRUE(Heard("BONUS"));
  EXPECT_EQ(Total() - before, 50);
  EXPECT_EQ(m.BonusList[0]->done, 1);
  h.Tick();
  EXPECT_EQ(Total() - before, 50) << "once only";
}

TEST_F(TripeaksBonusTest, ADrawEndsTheStreakWithItsResult) {
  struct Case {
    int Plays, Shown;
    bool Applause;
  } cases[] = {{4, 0, false}, {5, 50, false}, {9, 250, false}, {10, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Plays);
    TGameModeTripeaks& m = Chain(c.Plays);
    for (int i = 0; i < c.Plays; ++i) Play(0);
    const auto drawn = m.Stock->GetNextStockCard();
    PressDraw();
    EXPECT_EQ(m.BonusCounter, 0);
    EXPECT_TRUE(drawn->IsMoving);
    ASSERT_EQ(m.BonusEndAnimation != nullptr, c.Shown > 0);
    EXPECT_EQ(Heard("APPLAUSE2"), c.Applause);
    EXPECT_EQ(GamePlay.ShowVictoryParticles, c.Applause ? 1 : 0);
    if (!c.Shown) continue;
    EXPECT_EQ(m.BonusTotalPoints, c.Shown);
    h.Tick(398);  // the draw's tick was the first of the display
    EXPECT_EQ(GamePlay.ShowVictoryParticles, c.Applause ? 1 : 0) << "fireworks through the first 2 s";
    h.Tick();
    EXPECT_EQ(GamePlay.ShowVictoryParticles, 0);
    h.Tick(250);  // 3250 ms: the band fades
    h.Frame();
    const auto band = h.Drawn(images.FindTImage("helptextback"));
    ASSERT_EQ(band.size(), 1u);
    EXPECT_NEAR(band[0].Alpha, 0.5, 0.02);
    h.Tick(50);
    EXPECT_FALSE(m.BonusEndAnimation);
    // A press on the now empty streak, and on an empty stock, shows nothing.
    m.Stock->Cards->CurrentPosition = -1;
    m.BonusCounter = 6;
    PressDraw();
    EXPECT_EQ(m.BonusCounter, 6) << "a press on an empty stock keeps the streak";
  }
}

TEST_F(TripeaksBonusTest, UndoingTheSixthPlayShowsOneHundredAndCharges110) {
  TGameModeTripeaks& m = Chain(6);
  for (int i = 0; i < 6; ++i) Play(0);
  const int before = Total();
  m.Undo();
  EXPECT_EQ(before - Total(), 110);
  ASSERT_TRUE(m.BonusEndAnimation);
  EXPECT_EQ(m.BonusTotalPoints, 100);
  EXPECT_EQ(m.BonusCounter, 0);
}

TEST_F(TripeaksBonusTest, AClearedLayoutWaitsForTheTokensAndTheResult) {
  TGameModeTripeaks& m = Chain(5, 0);
  for (int i = 0; i < 5; ++i) Play(0);
  ASSERT_TRUE(m.Cards->IsEmpty());
  ASSERT_EQ(m.BonusList.size(), 1u);
  // The tokens' effects run out as frames are drawn.
  int tokenGone = -1;
  const int finished = TickUntil([&] {
    h.Frame();
    if (tokenGone < 0 && m.BonusList.empty()) tokenGone = 0;
    else if (tokenGone >= 0) ++tokenGone;
    return m.IsGameFinished() == 1;
  });
  ASSERT_GT(finished, 0);
  EXPECT_GE(tokenGone, 700) << "the 3.5 s result after the last token";
  EXPECT_LE(tokenGone, 702);
  EXPECT_EQ(Total(), 300);
  EXPECT_EQ(m.BonusCounter, 0);
  EXPECT_FALSE(m.BonusEndAnimation);
}

TEST_F(TripeaksBonusTest, ARestartDropsTheResultAndItsFireworksButTheTokenStillPays) {
  TGameModeTripeaks& m = Chain(10);
  for (int i = 0; i < 10; ++i) Play(0);
  PressDraw();
  ASSERT_EQ(GamePlay.ShowVictoryParticles, 1);
  ASSERT_FALSE(m.BonusList.empty());
  m.Reset();
  EXPECT_FALSE(m.BonusEndAnimation);
  EXPECT_EQ(GamePlay.ShowVictoryParticles, 0);
  const int before = Total();
  ASSERT_GE(TickUntil([&] {
              h.Frame();
              return m.BonusList.empty();
            }),
            0);
  EXPECT_EQ(Total() - before, 50);
}

}  // namespace
}  // namespace tripeakstest
