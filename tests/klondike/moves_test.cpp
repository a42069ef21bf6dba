// Moves by drag and double click on arranged tables, gestures going tick by
// tick through the real click tracker.
#include "core/keys.h"
#include "platform/window/events.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

// The tests put cards on an emptied table, call Settle so that covering and column places match
// them, make a gesture and then look at cards, sounds, undo entries or score. A legal drop has its
// cards in place when Drag returns. A refused drop or a double click leaves cards flying, so final
// positions are read after TicksToRest. Suits are 1 hearts, 2 diamonds, 3 spades and 4 clubs, so a
// legal run alternates between 1 or 2 and 3 or 4.
class MovesTest : public ClearedTableTest {
 protected:
  // The list is absent until something has been recorded, which counts as 0 here.
  size_t Undos() const { return mode->UndoList ? mode->UndoList->size() : 0; }
  // Ticks until nothing flies; the number of ticks.
  int TicksToRest() {
    // Stops at 500, so a flight that never ends fails the caller's checks instead of hanging the
    // test. Returns 0 when nothing was flying.
    int n = 0;
    while (n < 500 && (mode->IsDraggingCardsMoving || mode->Stock->AnyFlight())) {
      TickChecked(1);
      ++n;
    }
    return n;
  }
};

TEST_F(MovesTest, RunOfThreeGoesOntoARedTenAndUncoversTheCardBeneath) {
  auto hidden = Put(Col(0), Row(0), 1, 5, 0);
  auto nine = Put(Col(0), Row(1), 3, 9);
  auto eight = Put(Col(0), Row(2), 1, 8);
  auto seven = Put(Col(0), Row(3), 4, 7);
  auto ten = Put(Col(2), Row(0), 2, 10);
  Settle();
  // A covered card shows a strip 20 pixels high, and 40 above its y lies on that strip; pressing
  // at the nine's own y would hit a card lying over it. The pointer goes from y 185 to 235, so the
  // nine is let go at 225 + 50 = 275 and still has to settle at Row(1), 225.
  Drag(Col(0), Row(1) - 40, Col(2), Row(0) + 30);
  EXPECT_EQ(mode->DraggingCards, nullptr);
  EXPECT_FLOAT_EQ(nine->x, Col(2));
  EXPECT_FLOAT_EQ(nine->y, Row(1));
  EXPECT_FLOAT_EQ(eight->y, Row(2));
  EXPECT_FLOAT_EQ(seven->y, Row(3));
  EXPECT_FLOAT_EQ(seven->x, Col(2));
  EXPECT_EQ(mode->Cards.Last(), seven);
  // The face-down five was not part of the run; it is turned because the nine above it left.
  EXPECT_EQ(hidden->Opened, 1);
  EXPECT_NE(hidden->FlipAnimation, nullptr) << "turned up with its flip";
  EXPECT_EQ(ten->HasCardsOnTop, 1);
  ASSERT_EQ(Undos(), 1u);
  // The entry holds -20 although the move itself adds nothing to the score.
  EXPECT_EQ(mode->UndoList->back()->ScorePoints, -20);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"SWISH"});
}

TEST_F(MovesTest, RefusedDropsFlyBackIn51TicksWithNothingChanged) {
  struct Case {
    const char* name;
    // The first target fails on colour (spade nine on club ten), the second on number alone (spade
    // seven on diamond nine).
    int targetSuit, targetNumber;
  } cases[] = {{"run on a black ten", 4, 10}, {"seven on a nine", 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearTable();
    auto nine = Put(Col(0), Row(0), 3, 9);
    auto eight = Put(Col(0), Row(1), 1, 8);
    auto seven = Put(Col(1), Row(0), 3, 7);
    Put(Col(3), Row(0), c.targetSuit, c.targetNumber);
    Settle();
    h.Sounds.ClearPlayed();
    // The target's number also selects what is dragged: the nine with the eight on it, or the
    // single seven from column 1.
    const bool run = c.targetNumber == 10;
    if (run)
      Drag(Col(0), Row(0) - 40, Col(3), Row(0) + 30);
    else
      Drag(Col(1), Row(0), Col(3), Row(0) + 30);
    EXPECT_EQ(mode->IsDraggingCardsMoving, 1);
    // The tick of the release itself belongs to Drag and is not counted.
    EXPECT_EQ(TicksToRest(), 51) << "lands on the 51st tick after the release";
    EXPECT_FLOAT_EQ((run ? nine : seven)->x, run ? Col(0) : Col(1));
    EXPECT_FLOAT_EQ(eight->y, Row(1));
    EXPECT_EQ(Undos(), 0u);
    EXPECT_EQ(GamePlay.ScoreAdder, 0);
    // The whole list is compared, so neither the lift nor the landing may add a sound of its own.
    EXPECT_EQ(Played(), std::vector<std::string>{"INVALID"});
  }
}

TEST_F(MovesTest, OnlyAKingTakesAnEmptyColumnAndFreesTheColumnItLeft) {
  auto queen = Put(Col(2), Row(0), 1, 12);
  auto king = Put(Col(1), Row(0), 3, 13);
  Settle();
  // On an EmptyColumnCard, HasCardsOnTop is the column's occupied flag: 0 means that a King may go
  // there.
  ASSERT_EQ(mode->EmptyColumnCard[0]->HasCardsOnTop, 0);
  Drag(Col(2), Row(0), Col(0), Row(0));
  TicksToRest();
  EXPECT_FLOAT_EQ(queen->x, Col(2)) << "the queen flew back";
  Drag(Col(1), Row(0) + 10, Col(0), Row(0) + 10);
  EXPECT_FLOAT_EQ(king->x, Col(0));
  EXPECT_FLOAT_EQ(king->y, Row(0));
  EXPECT_EQ(mode->EmptyColumnCard[0]->HasCardsOnTop, 1);
  EXPECT_EQ(mode->EmptyColumnCard[1]->HasCardsOnTop, 0) << "its old column is free";
  // The snapshot shows the target column empty.
  EXPECT_EQ(mode->UndoList->back()->EmptyColumnCard[0]->HasCardsOnTop, 0);
}

TEST_F(MovesTest, OneCardOverItsFoundationIsPlacedAtOnceTwoFlyBack) {
  SetFoundation(0, 1, 1);
  auto two = Put(Col(0), Row(0), 1, 2);
  Settle();
  // The first foundation lies at 460, 70. The card is placed within the gesture, with no flight to
  // wait for.
  Drag(Col(0), Row(0), 460, 70);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 2);
  EXPECT_FALSE(mode->Cards.Contains(two.get()));
  // Points wait in ScoreAdder before they reach Score, so the sum is the same however far that has
  // gone.
  EXPECT_EQ(GamePlay.ScoreAdder + GamePlay.Score, 50);
  ASSERT_EQ(Undos(), 1u);
  EXPECT_EQ(mode->UndoList->back()->ScorePoints, -60);
  EXPECT_EQ(mode->EmptyColumnCard[0]->HasCardsOnTop, 0);

  ClearTable();
  SetFoundation(0, 1, 1);
  auto two2 = Put(Col(0), Row(0), 1, 2);
  // The ace of spades makes a legal run on the two of hearts. The two alone would fit the
  // foundation, as just shown, so it is the second card that causes the refusal.
  Put(Col(0), Row(1), 3, 1);  // a run of two
  Settle();
  Drag(Col(0), Row(0) - 40, 460, 70);
  EXPECT_EQ(mode->IsDraggingCardsMoving, 1);
  TicksToRest();
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 1);
  EXPECT_FLOAT_EQ(two2->y, Row(0));
}

TEST_F(MovesTest, DoubleClickedAcesTakeTheFirstFreeFoundationsInTurn) {
  auto aceH = Put(Col(0), Row(0), 1, 1);
  auto aceS = Put(Col(1), Row(0), 3, 1);
  Settle();
  DoubleClick(Col(0), Row(0));
  ASSERT_EQ(aceH->IsMoving, 1);
  // The place is marked before the ace lands. Without that, the second ace could choose the same
  // foundation, as the test does not wait between the two double clicks.
  EXPECT_EQ(mode->Foundation[0]->CardType, 3) << "reserved while it flies";
  DoubleClick(Col(1), Row(0));
  TicksToRest();
  EXPECT_EQ(mode->Foundation[0]->ToString(), "H1");
  EXPECT_EQ(mode->Foundation[1]->ToString(), "S1");
  EXPECT_EQ(mode->Cards.Count(), 0);
  EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 100);
  EXPECT_EQ(Undos(), 2u);
}

TEST_F(MovesTest, AngledCardTurnsUprightOverIts101TickFlightAndScoresOnLanding) {
  // Last arguments: face up, turned by 12 degrees.
  auto ace = Put(Col(0), Row(0), 2, 1, 1, 12.0f);
  Settle();
  DoubleClick(Col(0), Row(0));
  ASSERT_EQ(ace->IsMoving, 1);
  // The loop looks at the card before each tick, so the points and the angle are also checked in
  // the state just before landing.
  int ticks = 1;  // the release tick after the double click moved it once
  float lastAngle = 12.0f;
  while (ace->IsMoving && ticks < 300) {
    EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 0) << "no points before landing";
    EXPECT_LE(ace->RotationAngle, lastAngle);
    lastAngle = ace->RotationAngle;
    TickChecked(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 101);
  // The ace has left the tableau by now; the test's own pointer keeps it readable.
  EXPECT_FLOAT_EQ(ace->RotationAngle, 0);
  EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 50);
  EXPECT_EQ(mode->Foundation[0]->ToString(), "D1");
}

TEST_F(MovesTest, DoubleClickOnACoveredOrUnplayableCardDoesNothingButComplain) {
  Put(Col(0), Row(0), 1, 1);
  Put(Col(0), Row(1), 3, 9);
  Settle();
  // At y 165 the press is on the strip of the ace that the nine leaves open. The ace would fit a
  // free foundation, so covering alone stops it, and silently.
  DoubleClick(Col(0), Row(0) - 40);  // the covered Ace
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 0);
  EXPECT_TRUE(Played().empty());
  DoubleClick(Col(0), Row(1) + 20);  // a nine with no foundation
  EXPECT_EQ(Played(), std::vector<std::string>{"INVALID"});
  EXPECT_EQ(Undos(), 0u);
}

TEST_F(MovesTest, DragBegunOnTheBareTableOrDuringAFlyBackPicksNothingUp) {
  Put(Col(0), Row(0), 1, 6);
  Put(Col(3), Row(0), 4, 9);
  Settle();
  // Pressed on the bare table, then moved over a card while held.
  h.MoveMouse(700, 500);
  TickChecked(1);
  h.PressLeft();
  for (int i = 0; i <= 10; ++i) {
    // Ten steps of 58 and 29 pixels end at 120, 210, on the six of hearts.
    h.MoveMouse(700 - 58 * i, 500 - 29 * i);
    TickChecked(1);
  }
  EXPECT_EQ(mode->DraggingCards, nullptr);
  h.ReleaseLeft();
  TickChecked(1);
  // A refused drop, then a new drag over a card while it flies back.
  Drag(Col(0), Row(0), Col(5), Row(0));
  // A six may not take the empty column 5, so it is now flying home.
  ASSERT_EQ(mode->IsDraggingCardsMoving, 1);
  h.MoveMouse(Col(3), Row(0) + 30);
  h.PressLeft();
  TickChecked(1);
  // 80 ticks outlast the 51 of the flight, and the changing x keeps the pointer moving. The held
  // press thus goes on looking like a drag after the landing and must still lift nothing.
  for (int i = 1; i < 80; ++i) {
    h.MoveMouse(Col(3) + i % 7, Row(0) + 30);
    TickChecked(1);
  }
  EXPECT_EQ(mode->IsDraggingCardsMoving, 0) << "landed meanwhile";
  EXPECT_EQ(mode->DraggingCards, nullptr) << "still the same gesture";
  h.ReleaseLeft();
  TickChecked(1);
  Drag(Col(3), Row(0), Col(3) + 30, Row(0) + 30);
  TicksToRest();
  EXPECT_EQ(mode->DraggingCards, nullptr);
  EXPECT_EQ(Played().back(), "INVALID") << "a fresh gesture picks the card up";
}

TEST_F(MovesTest, ControlEndsADragAsARelease) {
  auto five = Put(Col(0), Row(0), 4, 5);
  Put(Col(2), Row(0), 1, 6);
  Settle();
  h.MoveMouse(Col(0), Row(0));
  TickChecked(1);
  h.PressLeft();
  TickChecked(1);
  for (int i = 1; i <= 6; ++i) {
    // The last step puts the pointer at 273, 230, a move of 153 pixels. The five is then over x
    // 273, 27 short of column 2, and has to snap to 300.
    h.MoveMouse(Col(0) + 3 + 30 * (i - 1), Row(0) + 5 * (i - 1));
    TickChecked(1);
  }
  ASSERT_NE(mode->DraggingCards, nullptr);
  h.PressKey(162);
  TickChecked(1);
  EXPECT_EQ(mode->DraggingCards, nullptr);
  EXPECT_FLOAT_EQ(five->x, Col(2));
  h.ReleaseKey(162);
  // The button comes up after the drag is already over, so that no press is left held.
  h.ReleaseLeft();
  TickChecked(1);
}

// A drag as the window gives it, through the event queue and the game's
// drain of it: when the release never reaches the queue, the window system
// has still let go of the button, the drag ends there as a release, and no
// card stays on the pointer.
TEST_F(MovesTest, ADragWhoseReleaseIsLostEndsAsARelease) {
  auto five = Put(Col(0), Row(0), 4, 5);
  Put(Col(2), Row(0), 1, 6);
  Settle();
  // The queue is drained before the tick, so an event posted just before is seen by that same
  // tick.
  const auto tick = [this] {
    Game->DoPeekEvent();
    TickChecked(1);
  };
  const auto post = [this](int id) {
    plat::TEvent ev;
    ev.id = id;
    ev.data = 1;
    ev.x = Game->Mouse.x;
    ev.y = Game->Mouse.y;
    plat::PostEvent(ev);
  };
  h.MoveMouse(Col(0), Row(0));
  tick();
  post(plat::EVENT_MOUSEDOWN);
  tick();
  for (int i = 1; i <= 6; ++i) {
    h.MoveMouse(Col(0) + 3 + 30 * (i - 1), Row(0) + 5 * (i - 1));
    tick();
  }
  ASSERT_NE(mode->DraggingCards, nullptr);
  post(plat::EVENT_MOUSEUP);
  plat::TEvent lost;
  // Takes the release out of the queue before the game can drain it. The next tick must learn from
  // elsewhere that the button is up.
  ASSERT_TRUE(plat::TakeQueuedEvent(lost));
  tick();
  EXPECT_EQ(Game->Mouse.b1, 0);
  EXPECT_EQ(mode->DraggingCards, nullptr);
  TicksToRest();
  EXPECT_FLOAT_EQ(five->x, Col(2));
  ASSERT_EQ(Undos(), 1u);
}

TEST_F(MovesTest, WasteTopDraggedOntoTheTableauShowsTheNextWasteCardOrFliesBack) {
  Put(Col(3), Row(0), 3, 8);
  Settle();
  StockEntry(4, 12);
  StockEntry(1, 7);
  // The stock is turned from its end: the first D shows D7, the second H7 over it.
  StockEntry(2, 7);  // turned first
  for (int i = 0; i < 2; ++i) {
    PressD();
    TicksToRest();
  }
  ASSERT_EQ(mode->Stock->StockCardTop->ToString(), "H7");
  // Dropped on nothing: flies back.
  Drag(330, 70, 500, 450);
  EXPECT_EQ(mode->IsDraggingCardsMoving, 1);
  // Draws one frame with the waste card in mid-flight.
  h.Frame();
  TicksToRest();
  EXPECT_EQ(mode->Stock->StockCardTop->ToString(), "H7");
  EXPECT_FLOAT_EQ(mode->Stock->StockCardTop->x, 330);
  // Dropped on the black eight: joins the tableau; the next waste card shows.
  Drag(330, 70, Col(3), Row(0) + 30);
  EXPECT_EQ(mode->Cards.Last()->ToString(), "H7");
  EXPECT_FLOAT_EQ(mode->Cards.Last()->y, Row(1));
  EXPECT_EQ(mode->Cards.Last()->CardType, 0);
  EXPECT_EQ(mode->Stock->StockCardTop->ToString(), "D7");
  // The queen of clubs and D7 remain; the card played has left the stock's list as well as the
  // waste.
  EXPECT_EQ(mode->Stock->Cards.Count(), 2);
}

// A flick: the press, then the pointer far off in one step, so that the drag
// is recognised away from the card pressed. What comes up is what was pressed.
TEST_F(MovesTest, AFlickLiftsTheCardsPressedNotThoseUnderThePointer) {
  struct Case {
    const char* name;
    // Strips are 20 pixels high, so 12 pixels down can already reach the next card. In that case
    // the four must still come up, with the three and the two on it.
    int fromX, fromY, toX, toY;
    const char* lead;
    int count;
  } cases[] = {
      {"the two of hearts flicked right onto the next column", Col(0), Row(3), Col(1), Row(0), "H2", 1},
      {"the strip of the four of hearts, 12 px down", Col(0), Row(1) - 40, Col(0), Row(1) - 28, "H4", 3},
      {"the waste top flicked onto the tableau", WASTE_X, WASTE_Y, Col(1), Row(0), "H7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearTable();
    Put(Col(0), Row(0), 4, 5);
    // Column 0 is one legal run from the five of clubs down to the two of hearts, so a press on
    // any card in it may lift that card and those below.
    Put(Col(0), Row(1), 1, 4);
    Put(Col(0), Row(2), 3, 3);
    Put(Col(0), Row(3), 1, 2);
    Put(Col(1), Row(0), 1, 9);
    Settle();
    StockEntry(1, 7);
    PressD();
    TicksToRest();
    ASSERT_EQ(mode->Stock->StockCardTop->ToString(), "H7");

    h.MoveMouse(c.fromX, c.fromY);
    TickChecked(1);
    h.PressLeft();
    TickChecked(1);
    h.MoveMouse(c.toX, c.toY);
    TickChecked(1);
    ASSERT_NE(mode->DraggingCards, nullptr);
    EXPECT_EQ(mode->DraggingCards->First()->ToString(), c.lead);
    EXPECT_EQ(mode->DraggingCards->Count(), c.count);
    // Held at the point pressed: the lead is drawn moved as far as the pointer.
    h.MoveMouse(c.toX + 5, c.toY + 5);
    TickChecked(1);
    const auto lead = mode->DraggingCards->First();
    // While dragged, a card keeps its home position in x and y, and the pointer's travel is added
    // when drawing. First case: 120 + (210 + 5 - 120) = 215 across and 265 + (205 + 5 - 265) = 210
    // down.
    const float wantX = lead->x + static_cast<float>(c.toX + 5 - c.fromX);
    const float wantY = lead->y + static_cast<float>(c.toY + 5 - c.fromY);
    h.Frame();
    bool drawnThere = false;
    // Exact comparison works because these are small whole numbers, which a float holds exactly.
    for (const auto& r : h.Drawn()) drawnThere |= r.X == wantX && r.Y == wantY;
    EXPECT_TRUE(drawnThere) << "the lead is not drawn at " << wantX << ", " << wantY;
    h.ReleaseLeft();
    TickChecked(1);
    TicksToRest();
    EXPECT_EQ(mode->DraggingCards, nullptr);
  }
}

TEST_F(MovesTest, ReleaseOverATableauTargetAndAFoundationMakesTheTableauMove) {
  SetFoundation(0, 3, 4);  // takes the five of spades
  auto target = Put(460, 130, 1, 6);  // a red six reaching up under the foundation
  auto five = Put(Col(0), Row(0), 3, 5);
  Settle();
  // At y 100 the pointer is 30 from both the foundation at 70 and the six at 130, and both would
  // accept the five, so the order of preference decides and not the distance.
  Drag(Col(0), Row(0), 460, 100);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 4);
  EXPECT_FLOAT_EQ(five->x, target->x);
  EXPECT_FLOAT_EQ(five->y, target->y + 20);
}

}  // namespace
}  // namespace klondiketest
