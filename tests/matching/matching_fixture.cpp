/*
 * Supplies place lists, scripted draws and direct table setup for tests of the Matching mode. A
 * test passes the generated places to SetLayout and, where it needs known stock cards, fills the
 * existing stock through SetStock. Both replace what the mode held before, so they can be called
 * again on the same mode.
 */
#include "tests/matching/matching_fixture.h"

#include "graphics/imagebank.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"

namespace matchingtest {

int TScriptedMatching::Rand(int lo, int hi) {
  if (Script.empty()) return TGameModeMatching::Rand(lo, hi);
  const int v = Script.front();
  Script.pop_front();
  // The bounds may arrive in either order. A miss only records a failure; the scripted value is
  // still returned.
  EXPECT_GE(v, std::min(lo, hi));
  EXPECT_LE(v, std::max(lo, hi));
  return v;
}

std::vector<TPlace> GridPlaces(int count) {
  std::vector<TPlace> places;
  // Nine to a row: index 10 is column 1, row 1, so (130, 180).
  for (int i = 0; i < count; ++i) places.push_back({50 + 80 * (i % 9), 70 + 110 * (i / 9), 0});
  return places;
}

std::vector<TPlace> ChainPlaces(int count) {
  std::vector<TPlace> places;
  for (int i = 0; i < count; ++i) places.push_back({40 + 14 * i, 300, 0});
  return places;
}

std::vector<TPlace> ScatteredPlaces(int count, int seed) {
  // Reseeds the shared generator, so later draws in the test depend on this seed too.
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
  // The skip returns from here and the test body does not run.
  if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
  h.Sounds.ClearPlayed();
}

// Runs before the fixture's members are destroyed, so the mode goes while the harness still
// exists.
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
  // Six numbers give 5; an empty list gives -1.
  mode.Stock->Cards.CurrentPosition = mode.Stock->Cards.Count() - 1;
  mode.Stock->Cards.UpdateLocation();
  mode.Stock->Cards.UpdatePosition();
}

}  // namespace matchingtest
