// Menus: stacking, rows and columns, pairs, the optional pictures, the
// layout sentinels, and the names Manage records.
#include <gtest/gtest.h>

#include "tests/ui_widgets/widget_fixture.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"

namespace {

// The three buttons are equal in size, so a test can work out their places by hand; a test that
// needs unequal ones writes further pictures itself.
class MenuTest : public wtest::WidgetTest {
 protected:
  void SetUp() override {
    // The base goes first: it sets Keys.Folder and makes the menus folder that MakePicture writes
    // into.
    WidgetTest::SetUp();
    for (const char* name : {"A", "B", "C"}) {
      MakePicture(name, 120, 50);
      MakePicture(std::string(name) + "MO", 120, 50);
    }
  }
};

TEST_F(MenuTest, ThreeStackedFiftyPixelButtonsStandSixtyApart) {
  auto menu = TMenu::Create("buttonMO", "buttonclick", 0, 100, 10);
  for (const char* name : {"A", "B", "C"}) menu->AddQuick(name, "");
  std::vector<float> tops;
  for (const auto& b : menu->Items) {
    tops.push_back(b->y);
    EXPECT_FLOAT_EQ(b->x, (800 - 120) / 2);
    EXPECT_EQ(b->SoundClick, menu->SoundClick) << "the menu's sounds are shared";
  }
  // Each top is the last one plus 50 of height and 10 of gap: 100, 160, 220. NextY runs one step
  // further, to 280, while h leaves out the trailing gap: 3 * 50 + 2 * 10 = 170.
  EXPECT_EQ(tops, (std::vector<float>{100, 160, 220}));
  EXPECT_EQ(menu->NextY, 280);
  EXPECT_EQ(menu->h, 170);
  EXPECT_EQ(menu->CalcHeight(), 170);
  EXPECT_EQ(menu->FindButton("b"), *std::next(menu->Items.begin()));
  EXPECT_EQ(menu->FindButton("Z"), nullptr);
}

TEST_F(MenuTest, ClickedIsCaseInsensitiveAndAnswersOnce) {
  auto menu = TMenu::Create("buttonMO", "buttonclick", 0, 100, 10);
  menu->AddQuick("A", "ok");
  menu->AddQuick("B", "");
  // A covers x 340 to 460 and y 100 to 150, so this point is inside it; y 180 further down falls
  // in B, which starts at 160.
  MoveMouse(400, 120);
  PressMouse();
  EXPECT_EQ(menu->Manage(0, 0), 1);
  // The record holds the name given to AddQuick, in capitals, not the picture's name; B was given
  // none and goes by "B".
  EXPECT_EQ(menu->ClickedName, "OK");
  // Asking for a name that does not match must leave the record in place, or the next question
  // would find nothing.
  EXPECT_EQ(menu->Clicked("B"), 0);
  EXPECT_EQ(menu->Clicked("oK"), 1);
  EXPECT_EQ(menu->Clicked("OK"), 0) << "a click is answered once";
  EXPECT_EQ(menu->Clicked(""), 1) << "an empty name matches the emptied record";
  EXPECT_EQ(menu->MouseOver("ok"), 1);
  EXPECT_EQ(menu->MouseOver("ok"), 1) << "hover keeps answering";

  // While the screen fades nothing is managed and the names stay.
  Keys.Fading = 1;
  NextTick();
  MoveMouse(400, 180);
  PressMouse();
  EXPECT_EQ(menu->Manage(0, 0), 0);
  EXPECT_EQ(menu->MouseOverName, "OK");
  EXPECT_EQ(menu->FindButton("B")->Clicked, 0);
  Keys.Fading = 0;

  // With the pointer switched off nothing happens either.
  GameMouse().Off();
  EXPECT_EQ(menu->Manage(0, 0), 0);
  GameMouse().On();
  // No NextTick has run since the press on B, so that press has outlasted both blocked calls and
  // is answered now.
  EXPECT_EQ(menu->Manage(0, 0), 1);
  EXPECT_EQ(menu->ClickedName, "B");
}

TEST_F(MenuTest, MakeRowAndMakeColumnAdvanceByEachButtonsOwnSize) {
  MakePicture("Mid", 150, 30);
  auto menu = TMenu::Create("", "", 0, 0, 0);
  menu->AddQuick("A", "")->image;
  menu->DoAddNew("Mid", "", "", 0, 0, 1);
  menu->AddQuick("C", "");
  // Widths 120, 150, 120 with gap 20: left edges 140, 310, 450 before
  // centring; the last one overlaps the middle one by 10.
  menu->MakeRow(20);
  std::vector<float> xs;
  for (const auto& b : menu->Items) xs.push_back(b->x);
  // The row spans 140 to 570, which is 430, so it starts at 185 and the buttons stand at 185, 355
  // and 495.
  const float left = (800 - (450 + 120 - 140)) / 2;
  EXPECT_EQ(xs, (std::vector<float>{left, left + 170, left + 310}));
  for (const auto& b : menu->Items) EXPECT_FLOAT_EQ(b->y, (600 - 50) / 2);

  // Heights 50, 30, 50 with gap 10: tops 60, 100, 160 before centring.
  menu->MakeColumn(10);
  std::vector<float> ys;
  for (const auto& b : menu->Items) ys.push_back(b->y);
  // The column spans 60 to 210, which is 150, so it starts at 225 and the tops are 225, 265 and
  // 325.
  const float top = (600 - (160 + 50 - 60)) / 2;
  EXPECT_EQ(ys, (std::vector<float>{top, top + 40, top + 100}));
}

TEST_F(MenuTest, APairStandsOnOneRowAndAdvancesTheStackOnce) {
  MakePicture("Big", 100, 60);
  MakePicture("BigMO", 100, 60);
  auto menu = TMenu::Create("", "", 0, 200, 10);
  menu->AddPair("Yes", "Big", 50, "");
  auto yes = menu->FindButton("YES");
  auto big = menu->FindButton("BIG");
  ASSERT_TRUE(yes && big);
  // 350 is (800 - 100) / 2, the place of the first button centred alone; the pair of 250 centred
  // as a whole would start at 275.
  EXPECT_FLOAT_EQ(yes->x, 350);
  EXPECT_FLOAT_EQ(big->x, 350 + 100 + 50);
  EXPECT_FLOAT_EQ(yes->y, 200);
  EXPECT_FLOAT_EQ(big->y, 200);
  // The taller picture, 60 against 40, sets the step.
  EXPECT_EQ(menu->NextY, 200 + 60 + 10);
  EXPECT_EQ(menu->h, 60);

  menu->AddPair("OK", "Cancel", 20, "dlg");
  // The last argument of AddPair is put in front of both names.
  EXPECT_TRUE(menu->FindButton("DLGOK"));
  EXPECT_TRUE(menu->FindButton("dlgcancel"));

  // SetPairX moves both; with a name missing it leaves the layout alone.
  menu->SetPairX("Yes", "Big", 100);
  EXPECT_FLOAT_EQ(yes->x, 100);
  EXPECT_FLOAT_EQ(big->x, 250);
  menu->SetPairX("Yes", "Nothing", 300);
  EXPECT_FLOAT_EQ(yes->x, 100);
}

TEST_F(MenuTest, TheOptionalDisabledAndDownPicturesAreUsedOnlyWhenTheirFilesExist) {
  MakePicture("A_disabled", 120, 50);
  MakePicture("A_down", 120, 50);
  auto menu = TMenu::Create("", "", 0, 0, 10);
  auto a = menu->AddQuickAuto("A", "");
  auto b = menu->AddQuickAuto("B", "");
  ASSERT_TRUE(a->ImageDisabled && a->ImageMouseClick);
  EXPECT_FLOAT_EQ(a->MouseClickDuration, 40.0f);
  EXPECT_FALSE(b->ImageDisabled);
  EXPECT_FALSE(b->ImageMouseClick);
}

TEST_F(MenuTest, LayoutOfAnEmptyMenuLeavesTheSentinelsAndCentringTruncates) {
  TMenu empty;
  empty.CalcCoords();
  EXPECT_FLOAT_EQ(empty.x, 10000.0f);
  EXPECT_FLOAT_EQ(empty.y, 10000.0f);
  // The near edges start at 10000, and a width of -20000 means the far ones start at -10000; with
  // no button to pull them in, the difference comes out negative.
  EXPECT_EQ(empty.CalcWidth(), -20000);
  EXPECT_EQ(empty.CalcHeight(), -20000);

  MakePicture("Wide", 301, 40);
  auto menu = TMenu::Create("", "", 0, 0, 10);
  menu->DoAddNew("Wide", "", "", 0, 0, 1);
  menu->SetX(0);
  menu->CentreHoriz();
  // (800 - 301) / 2 is 249.5, and the half pixel is dropped.
  EXPECT_FLOAT_EQ(menu->Items.front()->x, 249);
}

TEST_F(MenuTest, ClearStatesReturnsEveryButtonToNormal) {
  auto menu = TMenu::Create("", "", 0, 100, 10);
  auto a = menu->AddQuick("A", "");
  // Each field is first set away from its resting value, so the checks below can fail; the scale
  // rests at 1, the others at 0.
  a->Clicked = 1;
  a->MouseOver = 1;
  a->MouseClickCounter = 12;
  a->ScaleOnMO = 1.1f;
  a->Glow = 0.5f;
  menu->ClearStates();
  EXPECT_EQ(a->Clicked, 0);
  EXPECT_EQ(a->MouseOver, 0);
  EXPECT_FLOAT_EQ(a->MouseClickCounter, 0);
  EXPECT_FLOAT_EQ(a->ScaleOnMO, 1.0f);
  EXPECT_FLOAT_EQ(a->Glow, 0);
}

}  // namespace
