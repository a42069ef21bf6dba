#include "tests/matching/matching_fixture.h"

#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/victoryparticles.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"

namespace matchingtest {

int TScriptedMatching::Rand(int lo, int hi) {
  if (Script.empty()) return TGameModeMatching::Rand(lo, hi);
  const int v = Script.front();
  Script.pop_front();
  EXPECT_GE(v, std::min(lo, hi));
  EXPECT_LE(v, std::max(lo, hi));
  return v;
}

std::vector<TPlace> GridPlaces(int count) {
  std::vector<TPlace> places;
  for (int i = 0; i < count; ++i) places.push_back({50 + 80 * (i % 9), 70 + 110 * (i / 9), 0});
  return places;
}

std::vector<TPlace> ChainPlaces(int count) {
  std::vector<TPlace> places;
  for (int i = 0; i < count; ++i) places.push_back({40 + 14 * i, 300, 0});
  return places;
}

std::vector<TPlace> ScatteredPlaces(int count, int seed) {
  plat::SeedRnd(seed);
  std::vector<TPlace> places;
  for (int i = 0; i < count; ++i)
    places.push_back({plat::Rand(100, 520), plat::Rand(200, 500), static_cast<float>(plat::Rand(-30, 30))});
  return places;
}

std::string StandardLayoutPath(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.layout", level);
  return testsupport::BuildDir() + "/layouts/matching/" + name;
}

void MatchingTest::SetUp() {
  if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
  h.Sounds.ClearPlayed();
}

void MatchingTest::TearDown() { GamePlay.GameMode.reset(); }

void MatchingTest::SetLayout(TGameModeMatching& mode, const std::vector<TPlace>& places) {
  mode.Cards = std::make_unique<TCardList>();
  for (const TPlace& p : places) mode.Cards->AddNew(p.X, p.Y, images.Find("cardback1"), 1, 1, 0, p.Angle);
  mode.Cards->SetAsEmptyCards();
}

void MatchingTest::SetStock(TGameModeMatching& mode, const std::vector<int>& numbers) {
  mode.Stock->Clear();
  for (int n : numbers) {
    auto card = TCard::Create(images.Find("cardempty"), 230, 70);
    card->CardSuit = 1;
    card->CardNumber = n;
    card->UpdateCardImage();
    card->Cards = &mode.Stock->Cards;
    mode.Stock->Cards.AddLast(card);
  }
  mode.Stock->Cards.CurrentPosition = mode.Stock->Cards.Count() - 1;
  mode.Stock->Cards.UpdateLocation();
  mode.Stock->Cards.UpdatePosition();
}

void MatchingPlayTest::SetUp() {
  MatchingTest::SetUp();
  if (IsSkipped()) return;
  Game->DataPrefix = testsupport::BuildDir() + "/";
  // The table's notice backdrop and score pop-ups, as start-up files them.
  images.SetPath(testsupport::BuildDir() + "/data/graphics/");
  for (const char* name : {"helptextback", "scoreplus", "scoreminus1"}) images.Load(name, "", -1, 1);
  GamePlay.Score = 0;
  GamePlay.ScoreAdder = 0;
  GamePlay.ShowVictoryParticles = 0;
  states = TState{};
}

void MatchingPlayTest::TearDown() {
  MatchingTest::TearDown();
  VictoryParticles.reset();
  GamePlay.ShowVictoryParticles = 0;
  states = TState{};
}

TScriptedMatching& MatchingPlayTest::Playing(const std::vector<TDealt>& layout, const std::vector<int>& stock) {
  auto& mode = StartMode<TScriptedMatching>();
  std::vector<TPlace> places;
  for (const TDealt& d : layout) places.push_back({d.X, d.Y, 0});
  SetLayout(mode, places);
  for (size_t i = 0; i < layout.size(); ++i) {
    TCard& card = mode.Cards->At(static_cast<int>(i));
    card.CardNumber = layout[i].Number;
    card.CardSuit = layout[i].Suit;
    card.UpdateCardImage();
  }
  mode.Cards->UpdatePosition();
  mode.Cards->UpdateCardsOnTop();
  mode.Cards->UpdateOpenedBasedOnCardsOnTop();
  SetStock(mode, stock);
  mode.AddOriginalUndo();
  mode.DoingDealAnimation = 1;
  mode.DealAnimationFinished = 1;
  states = TState{};
  mode_ = &mode;
  return mode;
}

void MatchingPlayTest::Press(int x, int y) {
  h.MoveMouse(x, y);
  h.PressLeft();
  h.Tick();
  h.ReleaseLeft();
}

void MatchingPlayTest::Click(int x, int y) {
  Press(x, y);
  h.Tick();
}

void MatchingPlayTest::Pair(const TCard& a, const TCard& b) {
  Click(static_cast<int>(a.x), static_cast<int>(a.y));
  Press(static_cast<int>(b.x), static_cast<int>(b.y));
}

std::vector<TDealt> MatchingPlayTest::Row(const std::vector<int>& numbers, int y) {
  std::vector<TDealt> row;
  for (size_t i = 0; i < numbers.size(); ++i)
    row.push_back({60 + 85 * static_cast<int>(i % 8), y + 140 * static_cast<int>(i / 8), numbers[i], 1});
  return row;
}

}  // namespace matchingtest
