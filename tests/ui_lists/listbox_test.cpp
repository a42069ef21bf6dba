// The list box: hits, double clicks, arrow keys, scrolling and drawing.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "graphics/shadow.h"
#include "tests/ui_lists/fixtures.h"
#include "ui/font.h"
#include "ui/listbox.h"
#include "ui/scrollbar.h"
#include "graphics/gameimage.h"
#include "platform/gfx/image.h"

using liststest::THosts;
using liststest::TRecording;
using plat::TDrawOp;

namespace {

constexpr int kUp = 38, kDown = 40;

// Ten rows of 20 pixels in a box at (100, 50), five visible.
std::shared_ptr<TListBox> TenRows(int limit = 5) {
  auto l = TListBox::Create(10, 5, 0, 1, 500);
  for (int i = 0; i < 10; ++i) l->Strings.push_back("row " + std::to_string(i));
  // Row r starts at y 50 + 20 * r. LineHeight is set by hand below, so the rows don't depend on
  // the font, and 100 / 20 gives the five visible rows.
  l->SetCoords(100, 50, 200, 100);
  l->LineHeight = 20;
  l->Limit = limit;
  return l;
}

}  // namespace

TEST(ListBox, CreateSetsTheChoosersDefaults) {
  THosts hosts;
  auto l = TListBox::Create(10, 5, 0, 1, 500);
  // 500 ms become 100 ticks, so a tick stands for 5 ms. The tick counts in the arrow key and
  // double click tests rest on this.
  EXPECT_FLOAT_EQ(l->DoubleClickTime, 100.0f);
  EXPECT_EQ(l->Gap, 5);
  EXPECT_EQ(l->Centred, 0);
  EXPECT_EQ(l->DrawBox, 1);
  EXPECT_EQ(*l->HighlightCol, (TColor{0, 0, 150, 1.0f}));
  EXPECT_EQ(*l->Box->Color, (TColor{0, 0, 0, 1.0f}));
  EXPECT_EQ(*l->Font->Color, (TColor{255, 255, 255, 1.0f}));
  EXPECT_EQ(l->Index, -1);
  EXPECT_TRUE(l->Value.empty());
}

TEST(ListBox, TakesEveryHitOfItsTickEvenOffTheRows) {
  THosts hosts;
  auto l = TenRows();
  hosts.Point(10, 10, 1, true);  // far outside the box
  l->Manage();
  // Manage uses up the press even though it chose no row, so whatever reads the mouse later in the
  // same tick finds nothing.
  EXPECT_EQ(hosts.Mouse.GetMh(0), 0);
  EXPECT_EQ(l->Index, -1);

  auto empty = TListBox::Create(10, 5, 0, 1, 500);
  empty->SetCoords(100, 50, 200, 100);
  empty->LineHeight = 20;
  hosts.Point(150, 60, 1, true);
  empty->Manage();
  EXPECT_EQ(hosts.Mouse.GetMh(0), 0);
  EXPECT_EQ(empty->Index, -1);
  hosts.Keys.Held = {kDown};  // -1 is not below -1: nothing to move to
  empty->Manage();
  EXPECT_EQ(empty->Index, -1);
}

TEST(ListBox, SetIndexAndSetTopIndexKeepTheViewInRange) {
  THosts hosts;
  auto l = TenRows();
  // Row 7 becomes the last of five visible rows, so the top is 7 - 5 + 1 = 3 and the row is drawn
  // 4 lines down, at y 130.
  l->SetIndex(7);
  EXPECT_EQ(l->TopIndex, 3);
  EXPECT_EQ(l->Value, "row 7");
  EXPECT_EQ(l->GetIndexY(), 50 + 4 * 20);
  // Row 1 lies above the view of rows 3 to 7, so the view moves up just far enough to make it the
  // top row.
  l->SetIndex(1);
  EXPECT_EQ(l->TopIndex, 1);
  struct Case {
    int limit, top, expected;
  };
  // The highest top is 10 rows minus the limit: 9 is cut to 5 at limit 5, and 12 to 10 at limit 0.
  // With limit 20 that bound is -10, so the lower bound of 0 has to win.
  for (const Case c : {Case{5, 9, 5}, Case{5, -2, 0}, Case{5, 3, 3}, Case{0, 12, 10}, Case{20, 4, 0}}) {
    l->Limit = c.limit;
    l->SetTopIndex(c.top);
    EXPECT_EQ(l->TopIndex, c.expected) << "limit " << c.limit << " top " << c.top;
  }
  // -1 is the valid "no row" index and empties Value as well.
  l->SetIndex(-1);
  EXPECT_EQ(l->Index, -1);
  EXPECT_TRUE(l->Value.empty());
}

TEST(ListBox, SetIndexOfAMissingRowIsFatal) {
  THosts hosts;
  auto l = TenRows();
  l->SetIndex(4);
  // Valid indices run from -1 to 9, so 10 and -2 are the nearest bad ones. Index still reads 4
  // afterwards: a refused call must leave the selection alone.
  EXPECT_THROW(l->SetIndex(10), TRunTimeError);
  EXPECT_THROW(l->SetIndex(-2), TRunTimeError);
  EXPECT_EQ(l->Index, 4);
}

TEST(ListBox, ArrowKeysMoveFromNoneAndRepeatWhileHeld) {
  THosts hosts;
  auto l = TenRows();
  hosts.Keys.Held = {kUp};
  l->Manage();
  EXPECT_EQ(l->Index, -1);  // Up from none does nothing
  // One tick without keys ends the Up press, so Down below starts from a released keyboard.
  hosts.Keys.Held.clear();
  l->Manage();

  hosts.Keys.Held = {kDown};
  l->Manage();
  EXPECT_EQ(l->Index, 0);
  EXPECT_EQ(l->TopIndex, 0);
  // The press itself was tick 1. 400 ms are 80 ticks, which puts the first repeat on tick 81; the
  // next follows 100 ms, or 20 ticks, later on tick 101.
  for (int t = 2; t <= 80; ++t) l->Manage();
  EXPECT_EQ(l->Index, 0) << "no repeat before 400 ms";
  l->Manage();  // tick 81: the first repeat
  EXPECT_EQ(l->Index, 1);
  for (int t = 82; t <= 100; ++t) l->Manage();
  EXPECT_EQ(l->Index, 1);
  l->Manage();  // tick 101: 100 ms later
  EXPECT_EQ(l->Index, 2);
  // 400 ticks hold 20 more repeats, far more than the 7 needed from row 2 to row 9, so the end of
  // the list must stop the movement.
  for (int t = 0; t < 400; ++t) l->Manage();
  EXPECT_EQ(l->Index, 9) << "stops at the last row";
  EXPECT_EQ(l->TopIndex, 5);
}

TEST(ListBox, ClicksOpenAndCloseTheDoubleClickWindow) {
  THosts hosts;
  auto l = TenRows();
  // Clicks the middle of a visible row, counted from the top of the view and not from the first
  // string. The release is only set here; the next Manage call is the first to see it.
  auto click = [&](int row) {
    hosts.Point(150, 50 + row * 20 + 10, 1, true);
    l->Manage();
    hosts.Point(150, 50 + row * 20 + 10, 0, false);
  };
  click(2);
  EXPECT_EQ(l->Index, 2);
  EXPECT_EQ(l->DoubleClicked, -1);
  // The window opens at 100 ticks and the same Manage call already counts one off.
  EXPECT_FLOAT_EQ(l->DoubleClickCounter, 100.0f - 1.0f);
  click(2);
  EXPECT_EQ(l->DoubleClicked, 2);
  EXPECT_FLOAT_EQ(l->DoubleClickCounter, 0.0f);
  // Another click while DoubleClicked is still set opens no new window.
  click(2);
  EXPECT_FLOAT_EQ(l->DoubleClickCounter, 0.0f);
  // Reading the double click also resets it to -1, so a caller gets each one once.
  EXPECT_EQ(l->GetDoubleClicked(), 2);
  EXPECT_EQ(l->GetDoubleClicked(), -1);

  click(3);  // a single click on another row: a new window
  click(4);  // another row within the window: single again
  EXPECT_EQ(l->Index, 4);
  EXPECT_EQ(l->DoubleClicked, -1);
  // The click on row 4 left 99 ticks, so 100 calls outlast the window.
  for (int t = 0; t < 100; ++t) l->Manage();
  click(4);  // the window has run out
  EXPECT_EQ(l->DoubleClicked, -1);

  l->SetTopIndex(3);
  click(2);  // visible row 2 is row 5
  click(2);
  EXPECT_EQ(l->Index, 5);
  EXPECT_EQ(l->DoubleClicked, 5);
}

TEST(ListBox, RowEdgesDecideTheHit) {
  THosts hosts;
  struct Case {
    int x, y, expected;
  };
  // Row 1 spans y 70..90; the box x 100..300.
  for (const Case c : {Case{150, 70, -1}, Case{150, 71, 1}, Case{150, 89, 1}, Case{150, 90, -1},
                       Case{100, 80, 1}, Case{299, 80, 1}, Case{300, 80, -1}, Case{99, 80, -1}}) {
    // A new list for each case, so Index starts at -1 and a miss can be told from a hit. Both y
    // edges are outside the row, so a click exactly between two rows takes neither; in x the left
    // edge counts and the right one does not.
    auto l = TenRows();
    hosts.Point(c.x, c.y, 1, true);
    l->Manage();
    EXPECT_EQ(l->Index, c.expected) << c.x << ", " << c.y;
  }
}

TEST(ListBox, LineHeightRoundsTheBoxAndSurvivesZero) {
  THosts hosts;
  auto l = TListBox::Create(10, 5, 0, 1, 500);
  l->SetCoords(0, 0, 100, 100);
  l->Font->H = 20;
  // 20 + 2 * 5 gives 30, and the box shrinks from 100 to 90, the largest whole number of rows that
  // fits.
  l->CalcLineHeight();
  EXPECT_EQ(l->LineHeight, 30);
  EXPECT_FLOAT_EQ(l->Box->H, 90);

  l->Font->H = 0;
  l->Gap = 0;
  // With a line height of 0 there is no row count to round to, so the box must keep its 90 instead
  // of dividing by zero.
  l->CalcLineHeight();
  EXPECT_EQ(l->LineHeight, 0);
  EXPECT_FLOAT_EQ(l->Box->H, 90);
  l->Strings = {"a", "b"};
  hosts.Point(10, 0, 1, true);
  l->Manage();  // rows of no height are never hit
  EXPECT_EQ(l->Index, -1);
}

TEST(ListBox, DrawsHighlightLockedAndInverseColours) {
  THosts hosts;
  auto l = TenRows(3);
  l->Font->InverseColor = TColor::Create(255, 255, 0);
  l->LockedColor = TColor::Create(255, 0, 0, 0.5f);
  // Row 0 is locked, row 1 is highlighted and row 2 is neither, so each of the three drawn rows
  // shows a different colour rule.
  l->LockedArray = {1};  // shorter than the list: the rest are not locked
  l->HighlightTopBorder = 2;
  l->SetIndex(1);
  TRecording rec;
  l->Draw();
  auto texts = rec.Of(TDrawOp::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "row 0");
  EXPECT_EQ(std::make_tuple(texts[0].R, texts[0].G, texts[0].B), std::make_tuple(255, 0, 0));
  EXPECT_FLOAT_EQ(texts[0].Alpha, 0.5f);
  EXPECT_EQ(std::make_tuple(texts[1].R, texts[1].G, texts[1].B), std::make_tuple(255, 255, 0));
  EXPECT_EQ(std::make_tuple(texts[2].R, texts[2].G, texts[2].B), std::make_tuple(255, 255, 255));
  // The half alpha of the locked row must not carry over to the rows drawn after it.
  EXPECT_FLOAT_EQ(texts[2].Alpha, 1.0f);
  EXPECT_FLOAT_EQ(texts[1].Y - texts[0].Y, 20);

  auto rects = rec.Of(TDrawOp::Rect);
  ASSERT_EQ(rects.size(), 2u);  // the box, then the bar under the text
  EXPECT_EQ(std::make_tuple(rects[0].R, rects[0].G, rects[0].B), std::make_tuple(0, 0, 0));
  // The border moves the bar's top from 70 to 72 and takes the same 2 pixels off its height, so
  // the bottom stays at 90.
  EXPECT_FLOAT_EQ(rects[1].Y, 50 + 20 + 2);
  EXPECT_FLOAT_EQ(rects[1].H, 18);
  EXPECT_EQ(std::make_tuple(rects[1].R, rects[1].G, rects[1].B), std::make_tuple(0, 0, 150));
}

TEST(ListBox, ShadowSkipsTheHighlightedRowWhenAsked) {
  THosts hosts;
  auto l = TenRows(3);
  l->Font->Shadow = TShadow::Create(1, 1, 0.5f);
  l->NoShadowOnHighlighted = 1;
  l->SetIndex(1);
  TRecording rec;
  l->Draw();
  int row0 = 0, row1 = 0;
  // Each comparison adds 0 or 1. A shadow is recorded as one more text with the same string, so a
  // row with a shadow counts twice.
  for (const auto& r : rec.Of(TDrawOp::Text)) row0 += r.Text == "row 0", row1 += r.Text == "row 1";
  EXPECT_EQ(row0, 2) << "shadow and text";
  EXPECT_EQ(row1, 1) << "text only";
}

TEST(ListBox, ScaleWidensRowsButNotTheFilledBox) {
  THosts hosts;
  auto l = TenRows(3);
  l->Scale = 2.0f;
  l->SetIndex(1);
  TRecording rec;
  l->Draw();
  auto rects = rec.Of(TDrawOp::Rect);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FLOAT_EQ(rects[0].W, 200);
  EXPECT_FLOAT_EQ(rects[0].H, 100);
  EXPECT_FLOAT_EQ(rects[1].X, 100);
  EXPECT_FLOAT_EQ(rects[1].Y, 50 + 40);
  EXPECT_FLOAT_EQ(rects[1].W, 400);
  EXPECT_FLOAT_EQ(rects[1].H, 40);
  // x 350 lies beyond the unscaled right edge at 300, and (110 - 50) / 40 = 1.5 falls in row 1.
  hosts.Point(350, 50 + 60, 1, true);  // inside the doubled width, row 1 at scale 2
  l->Manage();
  EXPECT_EQ(l->Index, 1);
}

TEST(ListBox, ScrollBarFollowsTheHighlightAndDrivesTheTopRow) {
  THosts hosts;
  auto l = TenRows();
  // Five rows of travel (0..5) over a 70-pixel track with a 20-pixel thumb.
  auto thumb = TGameImage::CreateFromImage(std::make_shared<TImage>(16, 20), "THUMB", 0);
  // The maximum of 5 is the highest top row, 10 - 5. The thumb has 70 - 20 = 50 pixels of travel,
  // so one row is worth 10 pixels and top row 3 puts it at 30.
  l->ScrollBar = TScrollBar::Create(thumb, 70, 5.0, 320, 50, 1);
  l->SetIndex(7);
  EXPECT_EQ(l->TopIndex, 3);
  EXPECT_EQ(l->ScrollBar->SliderPosition, 30);
  EXPECT_EQ(l->ScrollBar->Value, 3);

  // The thumb covers y 80 to 100, so this grabs it 5 pixels down. The first Manage only takes
  // hold; the second sees 200 - 50 - 5 = 145 and stops it at 50, which is value 5.
  hosts.Point(325, 85, 1);  // grab the thumb, then drag it to the end
  l->Manage();
  hosts.Point(325, 200, 1);
  l->Manage();
  EXPECT_EQ(l->ScrollBar->Value, 5);
  EXPECT_EQ(l->TopIndex, 5);
}
