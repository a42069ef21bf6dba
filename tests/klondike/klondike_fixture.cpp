/*
 * Sets up Klondike games for the tests and plays them through simulated mouse and key input, one
 * tick at a time. SetUp leaves a seeded game whose deal may still be running; a test either runs
 * it out with FinishDeal, or empties the table with ClearTable, places its own cards and calls
 * Settle. Gestures run their ticks through TickChecked, which also verifies the deck until
 * ClearTable turns that check off.
 */
#include "tests/klondike/klondike_fixture.h"

#include <fstream>
#include <map>

#include "core/keys.h"
#include "graphics/imagebank.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"
#include "ui/button.h"

namespace klondiketest {

std::string LayoutPath() { return testsupport::BuildDir() + "/layouts/klondike/klondike.layout"; }

std::string WriteLayout(int cards) {
  const std::string path = testsupport::MakeTempDir("klondike-layout") + "/test.layout";
  // Binary mode keeps each "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
  std::ofstream out(path, std::ios::binary);
  out << "Tarnwick Card Layout\r\n";
  for (int i = 0; i < cards; ++i) out << "95," << 80 + 2 * i << ",0.00000000\r\n";
  return path;
}

void KlondikeTest::SetUp() {
  if (!h.HasArt()) GTEST_SKIP() << "no card art";
  // The popups the score draws, loaded as start-up loads the table pictures.
  for (const char* name : {"scoreplus", "scoreminus1", "scoreminus2"})
    if (!images.FindTImage(name)) images.Load(name, "", -1, 1);
  RegisterKlondikeMode();
  NewGame(LayoutPath());
}

void KlondikeTest::TearDown() { FlushKeys(); }

void KlondikeTest::NewGame(const std::string& layout, int seed) {
  // Seeded before Init, so whatever Init draws from this generator repeats for the same seed.
  plat::SeedRnd(seed);
  GamePlay.Init(2, -1);
  // A borrowed pointer: GamePlay owns the mode, so it must be fetched again after each
  // GamePlay.Init.
  mode = dynamic_cast<TGameModeKlondike*>(GamePlay.GameMode.get());
  ASSERT_NE(mode, nullptr);
  // A plain button stands in for the menus-folder picture.
  mode->MakeAutoCompleteButton = [] {
    auto button = std::make_shared<TButton>();
    button->x = 336;
    button->y = 538;
    return button;
  };
  mode->Init(layout, 0);
}

void KlondikeTest::FinishDeal() {
  // The cap makes a deal that never ends fail at the assertion below instead of hanging the run.
  for (int i = 0; i < 2000 && (mode->IsDealing() || mode->Stock->AnyFlight()); ++i) h.Tick();
  ASSERT_FALSE(mode->IsDealing());
}

void KlondikeTest::ClearTable() {
  // Hand-placed cards rarely make up a full deck, so the 52-card check would fail on the next
  // tick.
  checkDeck = false;
  mode->Cards = TCardList();
  mode->Stock = std::make_unique<TStock>(mode);
  mode->Stock->Clear();
  mode->Stock->Cards.CurrentPosition = -1;
  for (auto& f : mode->Foundation) {
    f->CardNumber = f->CardSuit = 0;
    f->CardType = 0;
  }
  for (auto& e : mode->EmptyColumnCard) e->HasCardsOnTop = 0;
  mode->UndoList.reset();
}

std::shared_ptr<TCard> KlondikeTest::Put(int x, int y, int suit, int number, int opened, float angle) {
  auto card = mode->Cards.AddNew(x, y, images.Find("cardback1"), suit, number, opened, angle);
  return card;
}

// Call after the last Put. A column's flag is cleared first and set again only if some tableau
// card covers its marker's point.
void KlondikeTest::Settle() {
  mode->Cards.UpdatePosition();
  mode->Cards.UpdateCardsOnTop();
  for (auto& e : mode->EmptyColumnCard) {
    e->HasCardsOnTop = 0;
    for (const auto& c : mode->Cards)
      if (c->IsPointOver(static_cast<int>(e->x), static_cast<int>(e->y))) e->HasCardsOnTop = 1;
  }
}

std::shared_ptr<TCard> KlondikeTest::StockEntry(int suit, int number) {
  auto card = mode->Stock->Cards.AddNew(230, 70, images.Find("cardback1"), suit, number, 0, 0);
  // The newest entry becomes the current one: after three calls on a cleared stock the position is
  // 2.
  mode->Stock->Cards.CurrentPosition = mode->Stock->Cards.Count() - 1;
  mode->Stock->Cards.UpdateLocation();
  return card;
}

void KlondikeTest::SetFoundation(int i, int suit, int number) {
  auto& f = mode->Foundation[static_cast<size_t>(i)];
  f->CardSuit = suit;
  f->CardNumber = number;
  f->CardType = number ? 3 : 0;
  f->UpdateCardImage();
}

void KlondikeTest::Click(int x, int y) {
  h.MoveMouse(x, y);
  h.Tick();
  h.PressLeft();
  TickChecked(1);
  h.ReleaseLeft();
  TickChecked(1);
}

// The second press comes two ticks after the first, with the pointer unmoved.
void KlondikeTest::DoubleClick(int x, int y) {
  Click(x, y);
  h.PressLeft();
  TickChecked(1);
  h.ReleaseLeft();
  TickChecked(1);
}

void KlondikeTest::Drag(int fromX, int fromY, int toX, int toY, int steps) {
  h.MoveMouse(fromX, fromY);
  TickChecked(1);
  h.PressLeft();
  TickChecked(1);
  // A few pixels first: the tracker reports the drag while the card is still under the pointer.
  h.MoveMouse(fromX + (toX > fromX ? 3 : toX < fromX ? -3 : 0), fromY + (toY > fromY ? 3 : toY < fromY ? -3 : 0));
  TickChecked(1);
  for (int s = 1; s <= steps; ++s) {
    // Multiplying before dividing makes the last step land exactly on the target: 0 to 100 in 3
    // steps gives 33, 66, 100.
    h.MoveMouse(fromX + (toX - fromX) * s / steps, fromY + (toY - fromY) * s / steps);
    TickChecked(1);
  }
  h.ReleaseLeft();
  TickChecked(1);
}

void KlondikeTest::PressD() {
  h.PressKey(68);
  TickChecked(1);
  h.ReleaseKey(68);
}

std::string KlondikeTest::DeckProblem() const {
  std::map<int, int> seen;  // id -> count
  // Suit 2, number 3 gives id 15; valid cards fill 0 to 51.
  auto count = [&](int suit, int number) { seen[(suit - 1) * 13 + number - 1]++; };
  for (const auto& c : mode->Cards) count(c->CardSuit, c->CardNumber);
  for (const auto& c : mode->Stock->Cards) count(c->CardSuit, c->CardNumber);
  // A foundation stores just its top card, so the lower ones are counted as lying beneath it.
  for (const auto& f : mode->Foundation)
    for (int n = 1; n <= f->CardNumber; ++n) count(f->CardSuit, n);
  std::string problem;
  for (int id = 0; id < 52; ++id)
    if (seen[id] != 1) problem += "card " + std::to_string(id) + " x" + std::to_string(seen[id]) + " ";
  // The loop above has inserted all 52 ids by now, so a larger map means an id outside that range.
  if (seen.size() != 52) problem += "stray values";
  return problem;
}

void KlondikeTest::TickChecked(int n) {
  for (int i = 0; i < n; ++i) {
    h.Tick();
    if (checkDeck && !mode->IsAutoCompleting()) {
      // A failed assertion leaves this function at once, skipping the remaining ticks, but the
      // calling test continues.
      ASSERT_EQ(DeckProblem(), "") << "after a tick";
    }
  }
}

}  // namespace klondiketest
