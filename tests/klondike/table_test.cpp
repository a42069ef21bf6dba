// The Klondike table: the deal's values, its animation, restart, new deal,
// the won state and the layouts the mode refuses.
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "common/errors.h"
#include "core/keys.h"
#include "graphics/imagebank.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"
#include "tests/support/test_display.h"
#include "ui/gametext.h"

namespace klondiketest {
namespace {

// The last card of each of the seven columns of the shipped layout, which
// lists the cards row by row.
const std::set<int> kUncovered = {0, 7, 13, 18, 22, 25, 27};

int IdOf(const TCard& c) { return (c.CardSuit - 1) * 13 + c.CardNumber - 1; }

TEST_F(KlondikeTest, SeededDealGivesEveryValueOnceAndOnlyTheColumnEndsFaceUp) {
  ASSERT_EQ(mode->Cards.Count(), 28);
  ASSERT_EQ(mode->Stock->Cards.Count(), 24);
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, 23);
  EXPECT_EQ(mode->Stock->StockCardTop, nullptr);
  EXPECT_EQ(DeckProblem(), "");
  for (int i = 0; i < mode->Cards.Count(); ++i) {
    const TCard& c = mode->Cards.At(i);
    EXPECT_EQ(c.Opened, kUncovered.count(i) ? 1 : 0) << "card " << i;
    EXPECT_EQ(c.FlipAnimation, nullptr) << "no flip after a deal";
  }
  for (const auto& s : mode->Stock->Cards) EXPECT_EQ(s->Opened, 0);
}

TEST_F(KlondikeTest, ScriptedGeneratorRedrawsUsedIdsTableauFirstStockTopLast) {
  // Before each new id the generator repeats the one before it, which is
  // used and drawn again: 0, 1, 0, 2, 1, 3, ... 49, 51 (the closing 50 is not needed).
  std::vector<int> script;
  for (int id = 0; id < 52; ++id) {
    script.push_back(id);
    if (id > 0) script.push_back(id - 1);  // already used: redrawn
  }
  size_t next = 0;
  mode->Random = [&](int lo, int hi) {
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 51);
    return script.at(next++);
  };
  mode->Shuffle();
  EXPECT_EQ(next, script.size() - 1);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(IdOf(mode->Cards.At(i)), i);
  for (int j = 0; j < 24; ++j) EXPECT_EQ(IdOf(mode->Stock->Cards.At(j)), 28 + j);
  // The first card turned is the last value drawn: the King of clubs.
  EXPECT_EQ(mode->Stock->Cards.At(23).CardSuit, 4);
  EXPECT_EQ(mode->Stock->Cards.At(23).CardNumber, 13);
  EXPECT_EQ(TGameModeKlondike::GetCardNumberAndSuitFromID(0), (std::array<int, 2>{1, 1}));
  EXPECT_EQ(TGameModeKlondike::GetCardNumberAndSuitFromID(38), (std::array<int, 2>{13, 3}));
}

TEST_F(KlondikeTest, DealFliesEachCardTwentyFiveTicksThenOpensTheFan) {
  ASSERT_TRUE(mode->IsDealing());
  EXPECT_EQ(states.disableButtons, 1);
  std::vector<int> landing(28, -1);
  int tick = 0;
  TCard& first = mode->Cards.At(0);
  h.Tick();
  ++tick;
  ASSERT_TRUE(first.IsMoving);
  EXPECT_FLOAT_EQ(first.Bezier->ax, 230);
  EXPECT_FLOAT_EQ(first.Bezier->ay, 70);
  while (mode->DealNumber < 27 || mode->StartedDeal) {
    const int before = mode->DealNumber;
    const bool flying = mode->StartedDeal;
    h.Tick();
    ++tick;
    if (flying && !mode->StartedDeal) landing[static_cast<size_t>(before)] = tick;
    ASSERT_LT(tick, 2000);
  }
  for (int i = 0; i < 28; ++i) EXPECT_EQ(landing[static_cast<size_t>(i)], 25 * (i + 1)) << "card " << i;
  EXPECT_EQ(tick, 700);
  EXPECT_EQ(std::count(Played().begin(), Played().end(), "SWISH"), 28);
  EXPECT_TRUE(mode->IsDealing());
  h.Tick();
  EXPECT_FALSE(mode->IsDealing());
  EXPECT_EQ(states.disableButtons, 0);
  EXPECT_EQ(states.stateBuildingLevel, 0);
  ASSERT_TRUE(mode->Stock->Cards.At(0).IsMoving);
  h.Tick(72);
  EXPECT_FALSE(mode->Stock->AnyFlight());
  for (int i = 0; i < 24; ++i) {
    EXPECT_FLOAT_EQ(mode->Stock->Cards.At(i).x, 115 + 5 * i);
    EXPECT_FLOAT_EQ(mode->Stock->Cards.At(i).y, 70);
  }
}

TEST_F(KlondikeTest, InputDuringTheDealDoesNothingNowOrLater) {
  GamePlay.ScoreAdder = 30;
  mode->ResetHintTimer(100);
  const float hintCounter = mode->HintAnimation->Counter;
  // D, a click on the stock and a drag over a tableau card, all while dealing.
  h.PressKey(68);
  h.Tick();
  h.ReleaseKey(68);
  h.MoveMouse(230, 70);
  h.PressLeft();
  h.Tick(3);
  h.ReleaseLeft();
  h.Tick();
  h.MoveMouse(640, 305);
  h.PressLeft();
  h.Tick();
  for (int i = 0; i < 10; ++i) {
    h.MoveMouse(640 - 5 * i, 305);
    h.Tick();
  }
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, 30);
  EXPECT_FLOAT_EQ(mode->HintAnimation->Counter, hintCounter);
  // The drag is still held when the deal ends: it picks nothing up.
  while (mode->IsDealing()) h.Tick();
  h.MoveMouse(600, 300);
  h.Tick(5);
  EXPECT_EQ(mode->DraggingCards, nullptr);
  h.ReleaseLeft();
  h.Tick(80);
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, 23) << "the D pressed while dealing turned nothing";
  EXPECT_EQ(mode->Stock->StockCardTop, nullptr);
  EXPECT_EQ(GamePlay.Score, 30) << "points count once the deal is over";
}

// Expects the start of a game on the layout to be refused through the
// top-level handler, with a message naming the file.
void ExpectRefused(KlondikeTest& t, const std::string& layout, const std::string& what) {
  try {
    t.NewGame(layout);
    ADD_FAILURE() << what << " was dealt";
  } catch (const std::exception& e) {
    EXPECT_TRUE(ccIsRunTimeError(e)) << what;
    EXPECT_NE(std::string(e.what()).find(layout), std::string::npos) << what << ": " << e.what();
  }
}

TEST_F(KlondikeTest, LayoutsOfOtherThanTwentyEightCardsAreRefusedNamingTheFile) {
  const int graphical = ccGraphicalErrors;
  ccGraphicalErrors = 0;  // the error is thrown to the top-level handler
  // The stock leaves 28 values: more cards find none, and with fewer some
  // values stay out of play, so no game could be won.
  for (int cards : {0, 1, 14, 27, 29}) ExpectRefused(*this, WriteLayout(cards), std::to_string(cards) + " cards");
  // The message, from the shipped text table, reads as sentences and counts
  // one card in the singular.
  GameTextPath = testsupport::BuildDir() + "/data/text/";
  GameText = TGameText::Create("gametext.txt");
  for (auto [cards, holds] : {std::pair{27, "It holds 27 cards"}, {29, "It holds 29 cards"}, {1, "It holds 1 card"}}) {
    const std::string path = WriteLayout(cards);
    try {
      NewGame(path);
      ADD_FAILURE() << "a " << cards << "-card layout was dealt";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()),
                "Could not read the file '" + path + "'. " + holds + "; Klondike deals 28.");
    }
  }
  GameText.reset();
  ccGraphicalErrors = graphical;
  NewGame(WriteLayout(28));
  EXPECT_EQ(DeckProblem(), "");
}

TEST_F(KlondikeTest, TheShippedLayoutCutAnywhereOrWithACardOffTheTableIsRefused) {
  std::ifstream in(LayoutPath(), std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(whole.size(), 100u);
  const std::string path = testsupport::MakeTempDir("klondike-cut") + "/klondike.layout";
  const int graphical = ccGraphicalErrors;
  ccGraphicalErrors = 0;
  // Cut at a line end it holds fewer than 28 cards; anywhere else its last
  // line has no line end, which the generator always writes.
  for (size_t size = 0; size < whole.size(); ++size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
    ExpectRefused(*this, path, "cut to " + std::to_string(size) + " bytes");
  }
  // Whole, but the last card moved below the table's foot (y 600 at the
  // offset of 125).
  const size_t last = whole.rfind('\n', whole.size() - 2) + 1;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, last) << "300,475,0.00000000\r\n";
  ExpectRefused(*this, path, "a card off the table");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, last) << "300,474,0.00000000\r\n";
  ccGraphicalErrors = graphical;
  NewGame(path);
  EXPECT_EQ(mode->Cards.Count(), 28);
  EXPECT_EQ(DeckProblem(), "");
}

TEST_F(KlondikeTest, ResetReplaysTheSameDealFromTheStart) {
  FinishDeal();
  std::vector<std::string> tableau, stock;
  for (const auto& c : mode->Cards) tableau.push_back(c->ToString() + "@" + std::to_string(c->x) + "," + std::to_string(c->y));
  for (const auto& c : mode->Stock->Cards) stock.push_back(c->ToString());
  // Turn three cards, make a move that records an undo entry, count points.
  for (int i = 0; i < 3; ++i) {
    PressD();
    h.Tick(70);
  }
  mode->AddUndo(-20);
  GamePlay.Score = 120;
  mode->Reset();
  EXPECT_TRUE(mode->IsDealing());
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_FALSE(mode->UndoList.has_value());
  std::vector<std::string> tableau2, stock2;
  for (const auto& c : mode->Cards) tableau2.push_back(c->ToString() + "@" + std::to_string(c->x) + "," + std::to_string(c->y));
  for (const auto& c : mode->Stock->Cards) stock2.push_back(c->ToString());
  EXPECT_EQ(tableau2, tableau);
  EXPECT_EQ(stock2, stock);
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, 23);
  EXPECT_EQ(mode->Stock->StockCardTop, nullptr);
  FinishDeal();
  EXPECT_EQ(DeckProblem(), "");
}

TEST_F(KlondikeTest, ShuffleDealsNewValuesOnTheLayoutPlacesWithEmptyFoundations) {
  FinishDeal();
  // Play a card away and move another, as a game would.
  mode->Cards.At(27).x = 700;
  SetFoundation(0, 1, 1);
  std::string before;
  for (const auto& c : mode->OriginalPuzzle->Cards) before += c->ToString();
  mode->Random = [](int lo, int hi) { return plat::Rand(lo, hi); };
  plat::SeedRnd(99);
  mode->Shuffle();
  std::string after;
  for (const auto& c : mode->Cards) after += c->ToString();
  EXPECT_NE(after, before);
  EXPECT_FLOAT_EQ(mode->Cards.At(27).x, 660) << "back on its layout place";
  for (const auto& f : mode->Foundation) {
    EXPECT_EQ(f->CardNumber, 0);
    EXPECT_EQ(f->CardType, 0);
  }
  EXPECT_EQ(DeckProblem(), "");
}

// A reshuffle draws on from where the generator stands: with the clock at one
// reading and nothing seeding anew, each deal differs from every one before.
TEST_F(KlondikeTest, ReshufflesWhileTheClockStandsEachDealAnew) {
  auto deal = [this] {
    std::string values;
    for (const auto& c : mode->Cards) values += c->ToString() + " ";
    for (const auto& c : mode->Stock->Cards) values += c->ToString() + " ";
    return values;
  };
  const int reading = plat::MilliSecs();
  std::set<std::string> seen = {deal()};
  for (int i = 1; i <= 8; ++i) {
    mode->Shuffle();
    EXPECT_TRUE(seen.insert(deal()).second) << "reshuffle " << i << " dealt the cards of an earlier deal";
    EXPECT_EQ(DeckProblem(), "");
  }
  EXPECT_EQ(plat::MilliSecs(), reading);
}

TEST_F(KlondikeTest, GameIsFinishedExactlyWhenFourKingsTopTheFoundations) {
  FinishDeal();
  for (int i = 0; i < 3; ++i) SetFoundation(i, i + 1, 13);
  SetFoundation(3, 4, 12);
  EXPECT_EQ(mode->IsGameFinished(), 0);
  SetFoundation(3, 4, 13);
  EXPECT_EQ(mode->IsGameFinished(), 1);
}

TEST_F(KlondikeTest, WonTableFadesItsPlacesAndStockButNotTheWasteCard) {
  FinishDeal();
  PressD();
  h.Tick(70);
  ASSERT_NE(mode->Stock->StockCardTop, nullptr);
  states.stateFinished = 1;
  states.disableButtons = 0;
  h.Tick(50);
  h.Frame();
  auto alphaOf = [&](const TImage* image) {
    std::vector<float> alphas;
    for (const auto& r : h.Drawn(image)) alphas.push_back(r.Alpha);
    return alphas;
  };
  const auto places = alphaOf(CardEmptyImage.get());
  ASSERT_EQ(places.size(), 7u);
  for (float a : places) EXPECT_NEAR(a, 0.5f, 0.03f);
  for (float a : alphaOf(CardBackgroundImage(mode->CardBackground).get())) {
    if (a < 1) {
      EXPECT_NEAR(a, 0.5f, 0.03f);  // the stock fan
    }
  }
  const TCard& top = *mode->Stock->StockCardTop;
  for (const auto& r : h.Drawn(top.CardImage.get())) EXPECT_FLOAT_EQ(r.Alpha, 1.0f);
  h.Tick(60);
  h.Frame();
  EXPECT_TRUE(alphaOf(CardEmptyImage.get()).empty());
  EXPECT_FALSE(h.Drawn(top.CardImage.get()).empty());
  // The stock fan is gone too: only tableau backs remain, all opaque.
  for (float a : alphaOf(CardBackgroundImage(mode->CardBackground).get())) EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(KlondikeTest, DrawOrderDuringAndAfterTheDeal) {
  h.Tick(30);  // the first card has landed, the second flies
  h.Frame();
  const TImage* back = CardBackgroundImage(mode->CardBackground).get();
  std::vector<std::pair<const TImage*, int>> seen;
  for (const auto& r : h.Drawn()) seen.push_back({r.Image, static_cast<int>(r.X)});
  // Foundations, the seven places, the undealt pile, then the dealt cards.
  ASSERT_GE(seen.size(), 4u + 7u + 1u + 2u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].first, CardFoundationEmptyImage.get());
  for (int i = 4; i < 11; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].first, CardEmptyImage.get());
  EXPECT_EQ(seen[11], std::make_pair(back, 230));
  EXPECT_EQ(seen.size(), 14u) << "two dealt cards";

  FinishDeal();
  h.Frame();
  seen.clear();
  for (const auto& r : h.Drawn()) seen.push_back({r.Image, static_cast<int>(r.X)});
  // Foundations, places, 28 tableau cards, then the 24 stock cards.
  ASSERT_EQ(seen.size(), 4u + 7u + 28u + 24u);
  for (int i = 0; i < 28; ++i) {
    const TCard& c = mode->Cards.At(i);
    EXPECT_EQ(seen[static_cast<size_t>(11 + i)].first, c.Opened ? c.CardImage.get() : back);
  }
  for (int i = 0; i < 24; ++i) EXPECT_EQ(seen[static_cast<size_t>(39 + i)], std::make_pair(back, 115 + 5 * i));
}

}  // namespace
}  // namespace klondiketest
