// The player choosers and the name prompt on fixture players in the profile
// folder: the limit, creating through the prompt, deleting with its question
// and the game's delete hook, accepting and leaving, and the prompt's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game.h"
#include "storage/filelisting.h"
#include "storage/profiles.h"
#include "tests/storage/chooser_fixture.h"
#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/dialogyesno.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/menu.h"
#include "ui/textinput.h"

namespace {

// Adds the steps a player takes in a chooser: press a button, highlight a row, confirm a deletion.
// Input is only queued by the press and click helpers and takes effect in the next Tick. The
// helpers are templates because the framework's chooser and the game's are different types.
class PlayerChooserTest : public ChooserTest {
 protected:
  // Sets the profile object and the name the game remembers together, since the tests expect both
  // to name the same player. The two hooks make the profile load and save through the game's own
  // functions.
  void SetCurrent(const std::string& name) {
    currentProfile = QMProfile::Create(name);
    currentProfile->SaveFunction = SaveProfile;
    currentProfile->LoadFunction = LoadProfile;
    Game->ProfileName = name;
  }
  template <class M>
  int Button(M& m, const std::string& name) {
    // The click does nothing until the tick, whose result is passed on: 0 while the chooser stays
    // open, 1 when a player is accepted, -1 when it is left.
    ClickButton(*m.Menu, name);
    return Tick(m);
  }
  template <class M>
  void Select(M& m, const std::string& name) {
    // Rows are found by their text because the list follows the folder's order, which the file
    // system decides. A missing row ends only this helper, not the test that called it.
    const auto& rows = m.ListBox->Strings;
    auto it = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(it, rows.end()) << name;
    m.ListBox->SetIndex(static_cast<int>(it - rows.begin()));
  }
  template <class M>
  void AnswerYes(M& m) {
    // Needs the delete question to be open already. Answering it closes the question but leaves
    // the chooser running, hence the 0.
    ASSERT_TRUE(m.DialogYesNo);
    Press('Y');
    EXPECT_EQ(Tick(m), 0);
    EXPECT_FALSE(m.DialogYesNo);
  }
  std::string PlayerFile(const std::string& name) { return profile_ + name + ".dat"; }
};

// ---- The framework chooser ----

TEST_F(PlayerChooserTest, TheLimitRefusesCreateWithItsMessageAndZeroHasNone) {
  // Three players against a limit of 3 are already full, so Create must show its message in place
  // of the name prompt.
  MakePlayers({"Ann", "Bob", "Cy"});
  auto full = MakeFrameworkChooser(3);
  EXPECT_EQ(Button(*full, "Create"), 0);
  ASSERT_TRUE(full->DialogOK);
  EXPECT_EQ(full->DialogOK->Caption->Text, full->MessageCannotCreate);
  EXPECT_FALSE(full->EnterName);
  Press(13);
  EXPECT_EQ(Tick(*full), 0);
  EXPECT_FALSE(full->DialogOK) << "the message closes; the chooser stays";
  EXPECT_EQ(full->Active, 1);

  // The same three players are still in the folder. A limit of 0 means no limit, so Create now
  // opens the prompt.
  auto open = MakeFrameworkChooser(0);
  EXPECT_EQ(open->ListBox->Limit, 0);
  EXPECT_EQ(Button(*open, "Create"), 0);
  EXPECT_FALSE(open->DialogOK);
  ASSERT_TRUE(open->EnterName);
  EXPECT_EQ(open->EnterName->Active, 1);
  EXPECT_TRUE(open->EnterName->Menu->FindButton("Cancel")) << "the chooser's prompt can be cancelled";
}

TEST_F(PlayerChooserTest, DeletingKeepsTheHighlightOnTheSameRowOrTheNewLast) {
  struct Case {
    int row, highlighted;
  };
  // Five rows: deleting the last, row 4, moves the highlight to the new last, row 3; deleting row
  // 2 leaves it on row 2, now filled by the next player.
  for (Case c : {Case{4, 3}, Case{2, 2}}) {
    MakePlayers({"Ann", "Bob", "Cy", "Dee", "Eve"});
    auto m = MakeFrameworkChooser(10);
    // The order of the rows is not fixed, so the expected names are looked up in this copy by row
    // number.
    const auto before = m->ListBox->Strings;
    std::vector<std::string> told;
    m->DeleteProfileUserFunction = [&](const std::string& name) {
      told.push_back(name);
      return 0;
    };
    m->ListBox->SetIndex(c.row);
    EXPECT_EQ(Button(*m, "Delete"), 0);
    AnswerYes(*m);
    // The hook must run exactly once, with the name of the deleted player.
    EXPECT_EQ(told, std::vector<std::string>{before[c.row]});
    EXPECT_FALSE(Exists(PlayerFile(before[c.row])));
    EXPECT_EQ(m->ListBox->Strings.size(), 4u);
    EXPECT_EQ(m->ListBox->Index, c.highlighted) << c.row;
    // Both cases end on before[3]: it is the new last row once row 4 is gone, and it moves up into
    // row 2 when that one is deleted.
    EXPECT_EQ(m->ListBox->Value, before[3]) << "the new last, or the former next row";
    // Clears the players left over so that the next round starts with five again. One of them is
    // already deleted, so the result is not looked at.
    for (const auto& name : before) (void)DeleteRegularFile(PlayerFile(name));
  }
}

TEST_F(PlayerChooserTest, AcceptAndCancelWithTheirSounds) {
  MakePlayers({"Ann", "Bob"});
  QMProfile profile;  // no load hook: the game's 4-byte files stay as they are
  profile.Name = "Ann";
  // A double click accepts with the OK button's click.
  auto m = MakeFrameworkChooser(10);
  m->CurrentProfile = &profile;
  m->ListBox->SetIndex(1);
  const std::string name = m->ListBox->Value;
  const auto& box = *m->ListBox->Box;
  for (int i = 0; i < 2; ++i) {
    // One line height down from the top of the box, plus 5, falls in the second row, the one
    // already highlighted. The first click only returns 0; the second completes the double click
    // and returns 1.
    ClickAt(static_cast<int>(box.X) + 5, static_cast<int>(box.Y) + m->ListBox->LineHeight + 5);
    const int r = Tick(*m);
    EXPECT_EQ(r, i == 0 ? 0 : 1);
  }
  EXPECT_EQ(m->Clicks, 1);
  EXPECT_EQ(profile.Name, name);
  EXPECT_EQ(Game->ProfileName, name);

  // Esc: -1 with the click; Cancel: -1 with the button's own.
  auto e = MakeFrameworkChooser(10);
  Press(27);
  EXPECT_EQ(Tick(*e), -1);
  EXPECT_EQ(e->Clicks, 1);
  auto c = MakeFrameworkChooser(10);
  EXPECT_EQ(Button(*c, "Cancel"), -1);
  EXPECT_EQ(c->Clicks, 0);

  // A player file the profile cannot read: its message, and the chooser stays.
  TProfile framework;
  auto f = MakeFrameworkChooser(10);
  f->CurrentProfile = &framework;
  Select(*f, "Ann");
  Press(13);
  EXPECT_EQ(Tick(*f), 0);
  ASSERT_TRUE(f->DialogOK);
  EXPECT_EQ(f->Active, 1);
  EXPECT_EQ(Read(PlayerFile("Ann")), std::string("\x01\0\0\0", 4)) << "the file is left as it was";
}

TEST_F(PlayerChooserTest, TheDeleteKeyActsLikeTheDeleteButton) {
  MakePlayers({"Ann", "Bob"});
  auto m = MakeFrameworkChooser(10);
  // A new framework chooser has no highlighted row, so the key finds nothing to delete and asks no
  // question.
  Press(46);
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_FALSE(m->DialogYesNo) << "nothing highlighted";
  Select(*m, "Bob");
  Press(46);
  EXPECT_EQ(Tick(*m), 0);
  AnswerYes(*m);
  EXPECT_FALSE(Exists(PlayerFile("Bob")));
  EXPECT_EQ(m->ListBox->Strings, std::vector<std::string>{"Ann"});
}

TEST_F(PlayerChooserTest, TheFrameworkListShowsADotDatFileAsAnEmptyRowThatIsNeverDeleted) {
  // The empty name produces a file called just ".dat", which the framework's list shows as a row
  // without text.
  MakePlayers({"Ann", ""});
  auto m = MakeFrameworkChooser(10);
  auto rows = m->ListBox->Strings;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"", "Ann"}));
  Select(*m, "");
  Button(*m, "Delete");
  // The question appears and is answered as for any player; the deletion stops only afterwards,
  // when the empty name yields no path.
  AnswerYes(*m);
  EXPECT_TRUE(Exists(profile_ + ".dat")) << "no path is built from the empty name";
  EXPECT_TRUE(Exists(PlayerFile("Ann")));
}

// ---- The game's chooser ----

TEST_F(PlayerChooserTest, SevenPlayersAreTheMost) {
  MakePlayers({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
  SetCurrent("A1");
  auto m = MakeGameChooser();
  // The game's chooser opens with the current player highlighted, unlike the framework's, which
  // starts without a row.
  EXPECT_EQ(m->ListBox->Value, "A1");
  EXPECT_EQ(Button(*m, "Create"), 0);
  ASSERT_TRUE(m->DialogOK);
  EXPECT_EQ(m->DialogOK->Caption->Text, ChooserText("Player No More"));
  EXPECT_FALSE(m->EnterName);
}

TEST_F(PlayerChooserTest, ANewPlayerIsCurrentAndHighlightedAndTheChooserStaysOpen) {
  MakePlayers({"Bob"});
  SetCurrent("Bob");
  auto m = MakeGameChooser();
  EXPECT_EQ(Button(*m, "Create"), 0);
  ASSERT_TRUE(m->EnterName);
  // Typed in lower case on purpose: the prompt raises the first letter, so the file, the profile
  // and the row are all "Ace".
  EXPECT_EQ(TypeText(*m, "ace"), 0);
  Press(13);
  EXPECT_EQ(Tick(*m), 0);
  EXPECT_FALSE(m->EnterName);
  EXPECT_EQ(Read(PlayerFile("Ace")), std::string("\x01\0\0\0", 4));
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->Name, "Ace");
  EXPECT_EQ(Game->ProfileName, "Ace");
  EXPECT_EQ(m->ListBox->Value, "Ace");
  EXPECT_EQ(m->Active, 1);
  // One more tick still returns 0, so creating a player does not count as accepting one.
  EXPECT_EQ(Tick(*m), 0);
}

TEST_F(PlayerChooserTest, DeletingRemovesTheFileThenRunsTheHookOnTheRecords) {
  MakePlayers({"Ann", "Bob"});
  // Each player has four record files, named by the player's name and a suffix. Ann's are there to
  // show that only Bob's are removed.
  for (const char* r : {"ms", "mc", "ts", "tc"}) {
    Touch(std::string("Bob") + r + ".ini");
    Touch(std::string("Ann") + r + ".ini");
  }
  SetCurrent("Ann");
  auto m = MakeGameChooser();
  // The game's own hook is kept and called from the replacement, so the records are really deleted
  // while the test looks on.
  auto hook = m->CustomDeleteFunction;
  bool fileGoneFirst = false;
  std::string value;
  m->CustomDeleteFunction = [&](QMPlayerManager& manager) {
    // The order can be seen only from inside the hook; after the tick both the player file and the
    // records are gone.
    fileGoneFirst = !Exists(PlayerFile("Bob"));
    // The list still has Bob as its value at this point, although his file has already been
    // deleted.
    value = manager.ListBox->Value;
    return hook(manager);
  };
  Select(*m, "Bob");
  Button(*m, "Delete");
  ASSERT_TRUE(m->DialogYesNo);
  EXPECT_EQ(m->DialogYesNo->Caption->Text, ChooserText("Player Delete Player"));
  AnswerYes(*m);
  EXPECT_TRUE(fileGoneFirst);
  EXPECT_EQ(value, "Bob");
  for (const char* r : {"ms", "mc", "ts", "tc"}) {
    EXPECT_FALSE(Exists(profile_ + "Bob" + r + ".ini")) << r;
    EXPECT_TRUE(Exists(profile_ + "Ann" + r + ".ini")) << r;
  }
  EXPECT_EQ(m->ListBox->Strings, std::vector<std::string>{"Ann"});
  EXPECT_EQ(m->ListBox->Value, "Ann") << "the current player is highlighted again";
}

TEST_F(PlayerChooserTest, TheOnlyPlayerCannotBeDeleted) {
  MakePlayers({"Ann"});
  SetCurrent("Ann");
  auto m = MakeGameChooser();
  // With one player left the chooser answers with a message and never reaches the yes or no
  // question.
  Button(*m, "Delete");
  ASSERT_TRUE(m->DialogOK);
  EXPECT_EQ(m->DialogOK->Caption->Text, ChooserText("Player One Player"));
  EXPECT_FALSE(m->DialogYesNo);
  EXPECT_TRUE(Exists(PlayerFile("Ann")));
}

TEST_F(PlayerChooserTest, CancelAfterDeletingTheCurrentPlayerMakesTheFirstListedCurrent) {
  MakePlayers({"Ann", "Bob", "Cy"});
  SetCurrent("Bob");
  auto m = MakeGameChooser();
  EXPECT_EQ(m->ListBox->Value, "Bob");
  Button(*m, "Delete");
  AnswerYes(*m);
  EXPECT_EQ(m->ListBox->Index, -1) << "no row is highlighted";
  // Read from the list itself, because the order of the remaining two players is not fixed.
  const std::string first = m->ListBox->Strings.front();
  EXPECT_EQ(Button(*m, "OK"), 0) << "OK does nothing without a row";
  // Cancel still returns -1, but Bob no longer exists, so leaving has to make another player
  // current.
  EXPECT_EQ(Button(*m, "Cancel"), -1);
  EXPECT_EQ(currentProfile->Name, first);
  EXPECT_EQ(Game->ProfileName, first);
}

TEST_F(PlayerChooserTest, LeavingAnEmptyListMakesNoFileForTheEmptyName) {
  // Zed is current but has no file, so the list is empty and leaving finds no first player to fall
  // back on. The remembered name becomes empty.
  SetCurrent("Zed");
  auto m = MakeGameChooser();
  EXPECT_TRUE(m->ListBox->Strings.empty());
  Press(27);
  EXPECT_EQ(Tick(*m), -1);
  EXPECT_FALSE(Exists(profile_ + ".dat"));
  EXPECT_EQ(Game->ProfileName, "");
  // The folder must stay empty, so no file appears for Zed either.
  EXPECT_TRUE(Tree(profile_).empty());
}

// ---- The name prompt ----

class NamePromptTest : public PlayerChooserTest {
 protected:
  // Returns a prompt that is already running. With 1 it has a Cancel button and Esc leaves it;
  // with 0 it has neither way out.
  std::unique_ptr<TDialogTextInput> Started(int withCancel) {
    auto p = EnterNamePrompt(withCancel);
    p->Start();
    return p;
  }
  // Types the code points one a tick, then Enter; the prompt's answer.
  int Enter(TDialogTextInput& p, const std::vector<int>& codes) {
    for (int c : codes) {
      TypeChar(c);
      // Every character gets its own tick, and none of them may close the prompt before Enter
      // does.
      EXPECT_EQ(Tick(p), 0);
    }
    Press(13);
    return Tick(p);
  }
  // Fits plain ASCII only, since it turns bytes into codes. An accented letter would fall apart
  // into two, which is why é is given below as the code point 0xE9.
  static std::vector<int> Codes(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }
};

TEST_F(NamePromptTest, TakesTenCharactersAndUpperCasesTheFirst) {
  struct Case {
    std::vector<int> typed;
    const char* accepted;
  };
  // Twelve typed letters keep the first ten. In the second name é (0xE9) is raised to É, the bytes
  // C3 89, while the è inside stays C3 A8.
  const Case cases[] = {
      {Codes("abcdefghijkl"), "Abcdefghij"},
      {{0xE9, 'l', 0xE8, 'n', 'e'}, "\xC3\x89l\xC3\xA8ne"},
      {Codes("bo b"), "Bo b"},
  };
  for (const Case& c : cases) {
    auto p = Started(1);
    EXPECT_EQ(p->Caption->Text, ChooserText("Enter Name"));
    EXPECT_EQ(Enter(*p, c.typed), 1) << c.accepted;
    EXPECT_EQ(p->TextInput->Text, c.accepted);
  }
}

TEST_F(NamePromptTest, RefusesTheFifteenFileNameUnsafeCharacters) {
  auto p = Started(1);
  for (char c : std::string("\"|*\\/:;~?<>,+=%")) {
    TypeChar(static_cast<unsigned char>(c));
    Tick(*p);
  }
  // Checked once at the end: a single accepted character would have left text behind.
  EXPECT_EQ(p->TextInput->Text, "");
}

TEST_F(NamePromptTest, ABlankNameIsRefusedSilentlyAndATakenOrInvalidOneWithNameError) {
  MakePlayers({"Ann"});
  auto blank = Started(1);
  EXPECT_EQ(Enter(*blank, Codes("  ")), 0);
  EXPECT_FALSE(blank->DialogOK);
  EXPECT_EQ(blank->Active, 1);

  // "ann" is raised to "Ann" and meets the existing player, while ".hidden" fails because a name
  // may not start with a dot. Both get the same message.
  for (const char* typed : {"ann", ".hidden"}) {
    auto p = Started(1);
    EXPECT_EQ(Enter(*p, Codes(typed)), 0) << typed;
    ASSERT_TRUE(p->DialogOK) << typed;
    EXPECT_EQ(p->DialogOK->Caption->Text, ChooserText("Name Error"));
    EXPECT_EQ(p->Active, 1);
    EXPECT_FALSE(p->TextInput->Text.empty()) << "the prompt keeps the name";
  }
}

TEST_F(NamePromptTest, TheFirstPlayerPromptHasNoCancelAndIgnoresEsc) {
  auto p = Started(0);
  EXPECT_FALSE(p->Menu->FindButton("Cancel"));
  Press(27);
  EXPECT_EQ(Tick(*p), 0);
  // Still active after Esc, and the name typed next is accepted, so the key did not disturb the
  // prompt.
  EXPECT_EQ(p->Active, 1);
  EXPECT_EQ(Enter(*p, Codes("wren")), 1);
  EXPECT_EQ(p->TextInput->Text, "Wren");

  auto c = Started(1);
  Press(27);
  EXPECT_EQ(Tick(*c), -1) << "the chooser's prompt cancels on Esc";
}

}  // namespace
