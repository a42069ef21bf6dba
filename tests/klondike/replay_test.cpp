// A seeded deal played through a script of some forty gestures (drags,
// double clicks, the stock key, undo), every tick checked for a whole deck,
// and the table at the end written as the current-position block and
// compared byte for byte with the kept file. To renew the kept file after a
// deliberate change run with TARNWICK_UPDATE_EXPECTED=1 and look at it.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/klondike/klondike_fixture.h"
#include "tests/support/test_display.h"

namespace klondiketest {
namespace {

class ReplayTest : public KlondikeTest {
 protected:
  void Rest() {
    for (int n = 0; n < 500 && (mode->IsDraggingCardsMoving || mode->Stock->AnyFlight()); ++n) TickChecked(1);
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The script picks its gestures from the legal moves the hint search finds
// (a different one each time, so it does not shuttle one card), turns the
// stock when none can be played, and takes every seventh move back.
TEST_F(ReplayTest, FortyGesturesFromASeededDealEndInTheKeptPosition) {
  NewGame(LayoutPath(), 3);
  FinishDeal();
  int drags = 0, doubleClicks = 0, turns = 0, undos = 0;
  for (int gesture = 0; gesture < 40; ++gesture) {
    if (gesture % 7 == 6) {
      mode->Undo();
      ++undos;
      Rest();
      continue;
    }
    mode->CreateHints();
    std::vector<TSolitaireHint> playable;
    const auto& top = mode->Stock->StockCardTop;
    for (const auto& hint : *mode->HintList) {
      const bool inTableau = mode->Cards.Contains(hint.FirstCard.get());
      const bool onWaste = top && top->CardSuit == hint.FirstCard->CardSuit &&
                           top->CardNumber == hint.FirstCard->CardNumber;
      if (inTableau || onWaste) playable.push_back(hint);
    }
    if (playable.empty()) {
      PressD();
      ++turns;
      Rest();
      continue;
    }
    const TSolitaireHint& hint = playable[static_cast<size_t>(gesture) % playable.size()];
    const TCard& card = *hint.FirstCard;
    const TCard& target = *hint.SecondCard;
    int gx = WASTE_X, gy = WASTE_Y;
    if (mode->Cards.Contains(&card)) {
      gx = static_cast<int>(card.x);
      gy = static_cast<int>(card.y) - (card.HasCardsOnTop ? 40 : 0);
    }
    if (target.y < 100) {  // a foundation place
      DoubleClick(gx, gy);
      ++doubleClicks;
    } else {
      const int ty = static_cast<int>(target.y) + (target.CardSuit == 0 ? 10 : 30);
      Drag(gx, gy, static_cast<int>(target.x), ty);
      ++drags;
    }
    Rest();
  }
  EXPECT_GT(drags, 5);
  EXPECT_GT(doubleClicks, 0);
  EXPECT_GT(turns, 0);
  EXPECT_GT(undos, 4);
  const std::string block = mode->CurrentPositionBlock();
  const std::string kept = testsupport::SourceDir() + "/tests/klondike/expected/replay_current_position.txt";
  if (std::getenv("TARNWICK_UPDATE_EXPECTED")) {
    std::ofstream(kept, std::ios::binary) << block;
    GTEST_SKIP() << "kept file renewed: " << kept;
  }
  EXPECT_EQ(block, ReadAll(kept));
}

}  // namespace
}  // namespace klondiketest
