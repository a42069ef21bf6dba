// The chooser's list box: strict row bounds, rows below the box, the
// 100-tick double click, any mouse button, the window of rows and the
// selection bar that shows only inside it.
#include <gtest/gtest.h>

#include "platform/gfx/recorder.h"
#include "tests/storage/chooser_fixture.h"
#include "tests/support/draw_recording.h"
#include "ui/mousepointer.h"

namespace {

class QMListBoxTest : public ChooserTest {
 protected:
  // Twelve entries "e0".."e11" in a box at (100, 100), 200 wide, two rows
  // high, rows 30 pixels apart.
  std::unique_ptr<QMListBox> MakeList() {
    auto l = QMListBox::Create(10, 5, 0, 1, 500);
    for (int i = 0; i < 12; ++i) l->Strings.push_back("e" + std::to_string(i));
    l->SetCoords(100, 100, 200, 60);
    l->LineHeight = 30;
    return l;
  }
  // Runs one whole tick: the press is queued, Manage reacts to it, and NextTick comes last so that
  // the list still sees the press. Returns the selection afterwards, or -1 if there is none.
  int PressAt(QMListBox& l, int x, int y, int button = 1) {
    ClickAt(x, y, button);
    l.Manage();
    NextTick();
    return l.Index;
  }
  // Highlight bars drawn (the only rectangles at the bar's alpha).
  static int Bars(QMListBox& l) {
    testsupport::TRecording rec;
    l.Draw();
    int n = 0;
    for (const auto& r : rec.Of(plat::TDrawOp::Rect))
      if (r.W == 200 && r.H == 30 && r.B == 150) ++n;
    return n;
  }
};

// Row r is hit when 100 + 30r < y < 130 + 30r, so y = 130 belongs to no row. Horizontally the left
// edge counts and the right one does not: 100 <= x < 300.
TEST_F(QMListBoxTest, APressHitsARowOnlyStrictlyInsideItsBounds) {
  struct Case {
    int x, y, row;
    const char* what;
  };
  const Case cases[] = {
      {150, 100, -1, "the box's top edge"},
      {150, 101, 0, "just below the top edge"},
      {150, 130, -1, "the line between rows 0 and 1"},
      {150, 131, 1, "just below that line"},
      {100, 115, 0, "the left edge is inside"},
      {99, 115, -1, "left of the box"},
      {299, 115, 0, "the last column"},
      {300, 115, -1, "the right edge is outside"},
      {150, 100 + 5 * 30 + 10, 5, "a row below the box's bottom still hits"},
      {150, 100 + 8 * 30 + 10, -1, "past the window's last row"},
  };
  for (const Case& c : cases) {
    // A new list for each case keeps an earlier selection from passing for a hit or turning a
    // press into a double click.
    auto l = MakeList();
    EXPECT_EQ(PressAt(*l, c.x, c.y), c.row) << c.what;
    EXPECT_EQ(l->DoubleClicked, -1) << c.what;
  }
  auto l = MakeList();
  l->Manage();
  EXPECT_EQ(l->Index, -1) << "no press, no selection";
}

TEST_F(QMListBoxTest, ASecondPressOnTheSelectedRowWithin100TicksIsADoubleClick) {
  EXPECT_FLOAT_EQ(MakeList()->DoubleClickTime, 100.0f);
  struct Case {
    int firstRow, secondRow, ticksBetween, index, doubleClicked;
    const char* what;
  };
  const Case cases[] = {
      {3, 3, 1, 3, 3, "at once"},
      {3, 3, 99, 3, 3, "the last tick of the window"},
      {3, 3, 100, 3, -1, "the window has run out: a new single click"},
      {3, 4, 1, 4, -1, "another row only moves the selection"},
  };
  for (const Case& c : cases) {
    auto l = MakeList();
    PressAt(*l, 150, 100 + c.firstRow * 30 + 15);
    // The second press brings its own Manage call, so the loop runs one time fewer than
    // ticksBetween. For 99 that is 98 idle calls plus the press, still inside the window; for 100
    // the window has just closed.
    for (int t = 1; t < c.ticksBetween; ++t) l->Manage();
    EXPECT_EQ(PressAt(*l, 150, 100 + c.secondRow * 30 + 15), c.index) << c.what;
    EXPECT_EQ(l->DoubleClicked, c.doubleClicked) << c.what;
    EXPECT_EQ(l->Value, "e" + std::to_string(c.index)) << c.what;
  }
  // A late press starts a new window: a quick third press double-clicks.
  auto l = MakeList();
  PressAt(*l, 150, 115);
  // After 149 idle calls the next press is the 150th tick, well past the 100-tick window, so it
  // counts as a first click again.
  for (int t = 1; t < 150; ++t) l->Manage();
  PressAt(*l, 150, 115);
  EXPECT_EQ(l->DoubleClicked, -1);
  PressAt(*l, 150, 115);
  EXPECT_EQ(l->DoubleClicked, 0);
}

TEST_F(QMListBoxTest, TheRightAndMiddleButtonsSelectLikeTheLeft) {
  for (int button : {2, 3}) {
    // y = 145 lies between 130 and 160, which is row 1.
    auto l = MakeList();
    EXPECT_EQ(PressAt(*l, 150, 145, button), 1) << button;
  }
}

TEST_F(QMListBoxTest, TheWindowDecidesWhichEntryARowIsAndWhereTheBarShows) {
  auto l = MakeList();
  l->StartList = 4;
  l->EndList = 11;
  // The press lands on the top visible row, and the entry is StartList plus that row: 4 + 0 = 4.
  EXPECT_EQ(PressAt(*l, 150, 115), 4);
  EXPECT_EQ(l->Value, "e4");
  EXPECT_EQ(Bars(*l), 1);

  // SetIndex moves the selection without moving the window, so entry 2 now lies above the first
  // visible entry, 4.
  l->SetIndex(2);
  EXPECT_EQ(Bars(*l), 0) << "the selection is above the window";
  l->StartList = 2;
  l->EndList = 9;
  EXPECT_EQ(Bars(*l), 1) << "back inside the window";
  l->SetIndex(10);
  EXPECT_EQ(Bars(*l), 0) << "below the window";
  EXPECT_EQ(l->Index, 10) << "the selection stays on its entry";
}

TEST_F(QMListBoxTest, AnEmptyListDrawsOnlyItsBoxAndSelectsNothing) {
  auto l = QMListBox::Create(10, 5, 0, 1, 500);
  l->SetCoords(100, 100, 200, 60);
  l->LineHeight = 30;
  // EndList is inclusive, so an empty list needs -1; 0 would still name one entry.
  l->EndList = -1;
  EXPECT_EQ(PressAt(*l, 150, 115), -1);
  testsupport::TRecording rec;
  l->Draw();
  EXPECT_EQ(rec.Of(plat::TDrawOp::Text).size(), 0u);
  EXPECT_EQ(rec.Of(plat::TDrawOp::Rect).size(), 1u) << "the box";
}

TEST_F(QMListBoxTest, TheRowsDrawnAreTheWindowsEntries) {
  auto l = MakeList();
  l->StartList = 4;
  l->EndList = 11;
  testsupport::TRecording rec;
  l->Draw();
  std::vector<std::string> texts;
  for (const auto& r : rec.Of(plat::TDrawOp::Text)) texts.push_back(r.Text);
  // Entries 4 to 11 inclusive make eight rows. The window decides how many are drawn, not the box,
  // which is only two rows high.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts.front(), "e4");
  EXPECT_EQ(texts.back(), "e11");
}

}  // namespace
