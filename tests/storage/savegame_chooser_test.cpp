// The saved-game and layout chooser on fixture files in the profile folder:
// what it lists, scrolling, choosing, deleting with its question, leaving,
// and the four kinds the game opens.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/game.h"
#include "platform/gfx/recorder.h"
#include "storage/filelisting.h"
#include "tests/storage/chooser_fixture.h"
#include "tests/support/draw_recording.h"
#include "ui/button.h"
#include "ui/dialogyesno.h"
#include "ui/label.h"
#include "ui/menu.h"

namespace {

class SaveChooserTest : public ChooserTest {
 protected:
  // The chooser keeps the folder's listing order, which is not fixed, so the names are sorted
  // before they are compared.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // Numbers below ten are padded to two digits, giving game00 to game11 for twelve files.
  void MakeSaves(int n) {
    for (int i = 0; i < n; ++i) Touch("game" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ksave");
  }
  int Down(TSaveGameManager& m) {
    ClickButton(*m.MenuArrowDown, "Down");
    return Tick(m);
  }
  int Up(TSaveGameManager& m) {
    ClickButton(*m.MenuArrowUp, "Up");
    return Tick(m);
  }
  // Clicks a button and runs one tick. The tick's result says how the chooser stands: 0 while it
  // stays open, 1 when an entry is chosen and -1 when it is cancelled.
  int Button(TSaveGameManager& m, const std::string& name) {
    ClickButton(*m.Menu, name);
    return Tick(m);
  }
  // A single click must leave the chooser open, hence the expected 0.
  void Select(TSaveGameManager& m, int row) {
    ClickRow(*m.ListBox, row);
    EXPECT_EQ(Tick(m), 0);
  }
  // Both ends are inclusive, so an empty list shows as (0, -1).
  static std::pair<int, int> Window(const TSaveGameManager& m) { return {m.ListBox->StartList, m.ListBox->EndList}; }
  // Whether the selection bar is drawn.
  static bool BarShown(TSaveGameManager& m) {
    testsupport::TRecording rec;
    m.Draw();
    // Other rectangles are drawn as well, so the bar is picked out by its row height, the width of
    // the box, full blue and a low alpha.
    for (const auto& r : rec.Of(plat::TDrawOp::Rect))
      if (r.H == static_cast<float>(m.ListBox->LineHeight) && r.W == m.ListBox->Box->W && r.B == 255 &&
          r.Alpha < 0.3f)
        return true;
    return false;
  }
};

TEST_F(SaveChooserTest, ListsRegularFilesOfItsExactExtensionWithSafeNames) {
  // Only "a" and "x.y" qualify: a dot inside the name is accepted, but an empty name, a leading
  // space, a trailing space after the extension or an upper-case extension is not.
  for (const char* f : {"a.ksave", "a.KSAVE", "a.ksave.bak", "a.msave", "x.y.ksave", ".ksave", " b.ksave",
                        "c.ksave "})
    Touch(f);
  std::filesystem::create_directories(profile_ + "dir.ksave");
  // The target is a regular file that is listed itself, so the link is left out for being a link
  // and not for where it points.
  ASSERT_EQ(symlink((profile_ + "a.ksave").c_str(), (profile_ + "link.ksave").c_str()), 0);
  auto k = MakeSaveChooser("ksave");
  EXPECT_EQ(Sorted(k->ListBox->Strings), (std::vector<std::string>{"a", "x.y"}));
  auto m = MakeSaveChooser("msave");
  EXPECT_EQ(m->ListBox->Strings, std::vector<std::string>{"a"});
  // The owner loads the name with its extension put back on.
  for (int row = 0; row < 2; ++row) {
    k->ListBox->SetIndex(row);
    EXPECT_EQ(k->ChosenPath(), profile_ + k->ListBox->Value + ".ksave");
  }
  // An empty name, or one that would lead out of the folder, gives an empty path instead of a
  // usable one.
  EXPECT_EQ(SaveGameFilePath(profile_, "", "ksave"), "");
  EXPECT_EQ(SaveGameFilePath(profile_, "../x", "ksave"), "");
}

// Eight of the twelve entries are visible, so the window starts at 0 to 7 and can move down 12 - 8
// = 4 times, ending at 4 to 11. The selection belongs to an entry and does not move with it.
TEST_F(SaveChooserTest, ArrowsScrollTheWindowAndNeverTheSelection) {
  MakeSaves(12);
  auto m = MakeSaveChooser();
  EXPECT_EQ(Window(*m), std::make_pair(0, 7));
  EXPECT_EQ(Up(*m), 0);
  EXPECT_EQ(Window(*m), std::make_pair(0, 7)) << "Up at the top does nothing";

  Select(*m, 2);
  // The name is kept now so that Load can be checked against it after the scrolling.
  const std::string chosen = m->ListBox->Strings[2];
  EXPECT_TRUE(BarShown(*m));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Down(*m), 0);
  EXPECT_EQ(Window(*m), std::make_pair(3, 10));
  EXPECT_FALSE(BarShown(*m)) << "entry 2 is above the window";
  EXPECT_EQ(Down(*m), 0);
  EXPECT_EQ(Window(*m), std::make_pair(4, 11));
  EXPECT_EQ(Down(*m), 0);
  EXPECT_EQ(Window(*m), std::make_pair(4, 11)) << "a fifth Down does nothing";
  EXPECT_EQ(m->ListBox->Index, 2);
  // Two steps up from 4 put the start at 2, the first position at which entry 2 is visible again.
  for (int i = 0; i < 2; ++i) Up(*m);
  EXPECT_EQ(Window(*m), std::make_pair(2, 9));
  EXPECT_TRUE(BarShown(*m)) << "back inside the window";

  EXPECT_EQ(Button(*m, "Load"), 1);
  EXPECT_EQ(m->ListBox->Value, chosen);
  EXPECT_EQ(m->ChosenPath(), profile_ + chosen + ".ksave");
  EXPECT_EQ(m->Active, 0);
}

TEST_F(SaveChooserTest, AShortListShowsOnlyItsRows) {
  MakeSaves(3);
  auto m = MakeSaveChooser();
  // With fewer than eight entries the window ends at the last one, 3 - 1 = 2, and there is nowhere
  // to scroll.
  EXPECT_EQ(Window(*m), std::make_pair(0, 2));
  EXPECT_EQ(Down(*m), 0);
  EXPECT_EQ(Window(*m), std::make_pair(0, 2));
}

// With the generated art the three buttons form one even row, below the list.
TEST_F(SaveChooserTest, TheButtonRowIsEven) {
  MakeSaves(3);
  auto m = MakeSaveChooser();
  ASSERT_EQ(m->Menu->Items.size(), 3u);
  const TButton& first = *m->Menu->Items.front();
  for (const auto& b : m->Menu->Items) {
    EXPECT_EQ(b->h, first.h) << b->name;
    EXPECT_EQ(b->y, first.y) << b->name;
  }
  // The list must end at or above the top edge of the buttons, or the two would overlap.
  EXPECT_LE(m->ListBox->Box->Y + m->ListBox->Box->H, first.y);
}

TEST_F(SaveChooserTest, DeletingAsksFirstThenRefillsAndReturnsToTheTop) {
  // The only name: the list ends empty.
  Touch("only.ksave");
  auto m = MakeSaveChooser();
  Select(*m, 0);
  // Delete answers 0 and opens the question; the file goes once Yes is given, here by key and
  // further down by button.
  EXPECT_EQ(Button(*m, "Delete"), 0);
  ASSERT_TRUE(m->DialogYesNo);
  EXPECT_EQ(m->DialogYesNo->Caption->Text, ChooserText("Delete File"));
  Press('Y');
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_FALSE(m->DialogYesNo);
  EXPECT_FALSE(Exists(profile_ + "only.ksave"));
  EXPECT_TRUE(m->ListBox->Strings.empty());
  EXPECT_EQ(Window(*m), std::make_pair(0, -1));

  // Scrolled down with twelve: back at the top, nothing selected.
  MakeSaves(12);
  m = MakeSaveChooser();
  Down(*m);
  Down(*m);
  Select(*m, 1);
  // The name is read from the list because the listing order decides which file the clicked row
  // stands for. It has to be read before the deletion, which clears the selection.
  const std::string gone = m->ListBox->Value;
  Button(*m, "Delete");
  ASSERT_TRUE(m->DialogYesNo);
  ClickButton(*m->DialogYesNo->Menu, "Yes");
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_FALSE(Exists(profile_ + gone + ".ksave"));
  // Twelve less one leaves eleven, still more than a window, so the view is full again from the
  // top.
  EXPECT_EQ(m->ListBox->Strings.size(), 11u);
  EXPECT_EQ(Window(*m), std::make_pair(0, 7));
  EXPECT_EQ(m->ListBox->Index, -1);
  EXPECT_EQ(m->Active, 1) << "the chooser stays open";
}

TEST_F(SaveChooserTest, EscInTheQuestionIsNoAndEscInTheChooserCancelsWithTheClick) {
  Touch("keep.ksave");
  auto m = MakeSaveChooser();
  Select(*m, 0);
  Button(*m, "Delete");
  ASSERT_TRUE(m->DialogYesNo);
  Press(27);
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_FALSE(m->DialogYesNo);
  EXPECT_TRUE(Exists(profile_ + "keep.ksave"));
  EXPECT_EQ(m->Active, 1);
  EXPECT_EQ(Game->IgnoreEscapeKey, 1) << "Esc stays with the chooser";
  // One more tick shows that the Esc which closed the question is not taken a second time as a
  // cancel of the chooser.
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_EQ(m->Clicks, 0);

  Press(27);
  EXPECT_EQ(Tick(*m), -1);
  // Esc has no button to make a sound, so the chooser plays the click itself. Clicks counts these
  // and stays at 0 for the Cancel button.
  EXPECT_EQ(m->Clicks, 1);
  EXPECT_EQ(m->Active, 0);

  auto c = MakeSaveChooser();
  EXPECT_EQ(Button(*c, "Cancel"), -1);
  EXPECT_EQ(c->Clicks, 0) << "the Cancel button plays its own click";
}

TEST_F(SaveChooserTest, EnterAndADoubleClickChooseOnlyASelection) {
  Touch("one.ksave");
  auto m = MakeSaveChooser();
  // Enter without a selection does nothing; the same key returns 1 as soon as a row is selected.
  Press(13);
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_EQ(m->Active, 1);
  Select(*m, 0);
  Press(13);
  EXPECT_EQ(Tick(*m), 1);

  auto d = MakeSaveChooser();
  Select(*d, 0);
  // Select has already run one tick with a click on this row, so this click is the second within
  // the double-click window and chooses the entry.
  ClickRow(*d->ListBox, 0);
  EXPECT_EQ(Tick(*d), 1);
  EXPECT_EQ(d->Clicks, 1);
  EXPECT_EQ(d->ListBox->Value, "one");
}

TEST_F(SaveChooserTest, AnEmptyFolderLeavesOnlyCancelAndEscWorking) {
  auto m = MakeSaveChooser();
  EXPECT_EQ(Window(*m), std::make_pair(0, -1));
  ClickRow(*m->ListBox, 0);
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_EQ(m->ListBox->Index, -1);
  // Without a selection neither button has a file to act on, so both return 0 and no question
  // opens.
  for (const char* name : {"Load", "Delete"}) EXPECT_EQ(Button(*m, name), 0) << name;
  EXPECT_FALSE(m->DialogYesNo);
  Down(*m);
  Up(*m);
  EXPECT_EQ(Window(*m), std::make_pair(0, -1));
  Press(13);
  EXPECT_EQ(Tick(*m), 0);
  Press(27);
  EXPECT_EQ(Tick(*m), -1);
  // The first chooser has already ended with Esc, so Cancel needs a new one.
  EXPECT_EQ(Button(*MakeSaveChooser(), "Cancel"), -1);
}

TEST_F(SaveChooserTest, TheGameOpensFourKindsOnTheProfileFolder) {
  struct Case {
    TSaveGameKind kind;
    const char* extension;
    const char* caption;
  };
  const Case cases[] = {{TSaveGameKind::Klondike, "ksave", "Choose Savegame"},
                        {TSaveGameKind::Matching, "msave", "Choose Savegame"},
                        {TSaveGameKind::Tripeaks, "tsave", "Choose Savegame"},
                        {TSaveGameKind::Layout, "layout", "Choose Layout"}};
  for (const Case& c : cases) {
    // The files stay from case to case, so by the last one four files named "mine" lie in the
    // folder. A single entry in the list shows that each kind sees its own extension.
    Touch(std::string("mine.") + c.extension);
    auto m = qmMakeSaveGameManager(c.kind);
    EXPECT_EQ(m->Extension, c.extension);
    EXPECT_EQ(m->Directory, Game->ProfilePath);
    EXPECT_EQ(m->Caption->Text, ChooserText(c.caption));
    EXPECT_EQ(m->DeleteMessage, ChooserText("Delete File"));
    EXPECT_EQ(m->ListBox->Strings, std::vector<std::string>{"mine"}) << c.extension;
    EXPECT_EQ(m->Active, 1);
    EXPECT_EQ(m->DimWhenActive, 1);
    EXPECT_EQ(m->ListBox->Centred, 1);
    EXPECT_EQ(m->ListBox->HighlightUnder, 0);
    m->Kill();
  }
}

}  // namespace
