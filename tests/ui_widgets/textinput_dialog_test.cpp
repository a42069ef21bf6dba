// The text-input dialog: the first letter upper-cased, the owner's check with
// its error dialog on top, blank texts, Cancel and Esc, the entry box, and a
// dialog set up as each of the game's three prompts sets it up.
#include <gtest/gtest.h>

#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_widgets/widget_fixture.h"
#include "ui/button.h"
#include "ui/dialogtextinput.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/textinput.h"

namespace {

using wtest::TRecording;

enum class Prompt { SaveName, PlayerName, HighscoreName };

// Most tests build a prompt, start it and feed it one Manage call per tick, then look at which
// tick answered: 1 for accepted, -1 for cancelled, 0 for still open.
class TextInputDialogTest : public wtest::WidgetTest {
 protected:
  // Built in the order the game's makers build their prompts (fonts are the
  // drawing layer's default here).
  std::unique_ptr<TDialogTextInput> MakePrompt(Prompt p, int withCancel, const std::string& preset = "") {
    const int maxLength = p == Prompt::SaveName ? 14 : p == Prompt::PlayerName ? 10 : 13;
    const int bw = p == Prompt::SaveName ? 420 : p == Prompt::PlayerName ? 440 : 560;
    auto d = TDialogTextInput::Create("Enter a name", preset, maxLength, MakeBackground(bw, 200), 0, 0, 0, 0);
    d->Gap = 11;
    d->DrawHighlight = 0;
    if (p == Prompt::HighscoreName) d->AllowNull = 1;
    d->MenuCreate(withCancel, 50);
    d->Shadow = TShadow::Create(3, 3, 0.4f);
    auto textShadow = TShadow::Create(1, 1, 0.6f);
    d->SetupCaption(nullptr, TColor::Create(255, 255, 255), textShadow, nullptr);
    d->SetupText(nullptr, TColor::Create(255, 255, 255), textShadow, 0, nullptr);
    d->BoxBorderH = p == Prompt::SaveName ? 40 : p == Prompt::PlayerName ? 90 : 80;
    // Banned characters are skipped without using up the length limit.
    if (p == Prompt::SaveName) d->TextInput->BannedChars = "\"|*\\/:;~?<>";
    d->TextInput->AllowExtendedChars = 1;
    return d;
  }
  std::unique_ptr<TDialogTextInput> MakeStarted(Prompt p, int withCancel) {
    auto d = MakePrompt(p, withCancel);
    d->Start();
    return d;
  }
  // Manages for n ticks; the answers of each tick.
  std::vector<int> Run(TDialogTextInput& d, int n) {
    // Entry i is the answer of tick i. A mouse press made before the call counts in the first tick
    // only, since NextTick clears it.
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(d.Manage());
      NextTick();
    }
    return out;
  }
  // Types the characters one logic tick each, as a player does; the answers
  // of those ticks.
  std::vector<int> Typed(TDialogTextInput& d, const std::vector<int>& codes) {
    std::vector<int> out;
    for (int c : codes) {
      // Enter, Esc and Space go in as key presses, everything else as characters. Pressing Space
      // still has to give a blank in the field.
      if (c == 13 || c == 27 || c == 32)
        Keys.Press(c);
      else
        Keys.Chars.push_back(c);
      out.push_back(d.Manage());
      NextTick();
    }
    return out;
  }
  std::vector<int> Typed(TDialogTextInput& d, const std::string& text) {
    std::vector<int> codes;
    // The unsigned type keeps bytes above 127 from turning into negative codes. Each byte becomes
    // one code, so a letter of two UTF-8 bytes has to go through the other overload.
    for (unsigned char c : text) codes.push_back(c);
    return Typed(d, codes);
  }
  void ClickOK(TDialogTextInput& d) {
    // This only places the pointer and presses; the next Manage call answers. The button's place
    // must be settled by then, so the dialog has to be started first.
    auto ok = d.Menu->FindButton("OK");
    MoveMouse(static_cast<int>(ok->x) + 5, static_cast<int>(ok->y) + 5);
    PressMouse();
  }
  static int Answers(const std::vector<int>& v) {
    int n = 0;
    // A cancel, -1, counts as an answer just as 1 does.
    for (int a : v) n += a != 0;
    return n;
  }
};

TEST_F(TextInputDialogTest, TheFirstLetterIsUpperCasedWhenTheTextIsAccepted) {
  struct Case {
    const char* typed;
    const char* accepted;
  };
  // Only the very first character is raised: " bob" starts with a blank and "1abc" with a digit,
  // so both stay as typed.
  const Case cases[] = {{"bob", "Bob"}, {"1abc", "1abc"}, {" bob", " bob"}, {"\xC3\xA9lan", "\xC3\x89lan"},
                        {"ANN", "ANN"}};
  for (const auto& c : cases) {
    auto d = MakeStarted(Prompt::PlayerName, 0);
    EXPECT_EQ(Keys.BlockKeys, 1) << "a started dialog blocks the game's keys";
    std::vector<int> codes;
    if (std::string(c.typed)[0] == '\xC3') {
      // The keyboard sends the accented letter as the single code 0xE9, while the field keeps its
      // text in UTF-8, where the small letter is C3 A9 and the capital C3 89.
      codes = {0xE9, 'l', 'a', 'n'};
    } else {
      for (unsigned char ch : std::string(c.typed)) codes.push_back(ch);
    }
    EXPECT_EQ(Answers(Typed(*d, codes)), 0) << c.typed;
    auto answers = Typed(*d, std::vector<int>{13});
    EXPECT_EQ(answers[0], 1) << "answered on the Enter tick";
    // A closed dialog must not answer a second time.
    EXPECT_EQ(Answers(Run(*d, 3)), 0);
    EXPECT_EQ(d->TextInput->Text, c.accepted);
    EXPECT_EQ(d->Active, 0);
  }
}

// On a slow frame a whole name and its Enter arrive in one tick. The field
// takes a letter a tick; the Enter must wait its turn behind the letters
// typed ahead of it, not finish the text at once through the OK button.
TEST_F(TextInputDialogTest, LettersAndEnterTypedWithinOneTickAreAllTaken) {
  auto d = MakeStarted(Prompt::PlayerName, 0);
  Run(*d, 30);  // slid in
  Keys.Type("ace");
  Keys.Press(13);
  Keys.Type("x");
  std::vector<int> answers = Run(*d, 5);
  // Ticks 0 to 2 take a, c and e, tick 3 takes the Enter and answers, and by tick 4 the dialog is
  // closed, so the x is never added.
  EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 1, 0}));
  EXPECT_EQ(d->TextInput->Text, "Ace");
  EXPECT_EQ(d->Active, 0);
}

TEST_F(TextInputDialogTest, ARefusedNameShowsTheErrorDialogOnTopAndReArmsTheField) {
  auto d = MakePrompt(Prompt::PlayerName, 0);
  std::vector<std::string> checked;
  // The check returns 0 to accept and -1 to refuse with a message. It gets the text after the
  // first letter was raised, which is why "anna" is compared as "Anna".
  d->ErrorCheckFunc = [&](const std::string& text, std::string& message) {
    checked.push_back(text);
    if (text != "Anna") return 0;
    message = "That name is taken";
    return -1;
  };
  std::string shown;
  d->ErrorDialogFunc = [&](const std::string& message) {
    shown = message;
    auto e = TDialogOK::Create(message, MakeBackground(560, 200), 0, 0, 0);
    // The callback hands over a dialog that is already started; the name dialog keeps it in
    // DialogOK while it is shown.
    e->Start();
    return e;
  };
  // A known value to begin with, so the test can tell that the dialog puts it back at its end.
  Keys.EscapeIgnored = 0;
  d->Start();
  auto answers = Typed(*d, "anna\r");
  EXPECT_EQ(Answers(answers), 0);
  ASSERT_TRUE(d->DialogOK);
  EXPECT_EQ(shown, "That name is taken");
  EXPECT_EQ(checked, (std::vector<std::string>{"Anna"}));
  EXPECT_EQ(d->Menu->FindButton("OK")->MouseOver, 1) << "Enter shows OK pressed";
  EXPECT_EQ(d->TextInput->Active, 0);
  EXPECT_EQ(Keys.BlockKeys, 1);
  {
    TRecording rec;
    d->Draw();
    auto texts = rec.Of(plat::TDrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().Text, "That name is taken") << "the error dialog is drawn on top";
  }

  // While it is shown only the error dialog takes input: typing waits.
  Keys.Type("x");
  // The refused dialog passes no input on to its field while DialogOK is set.
  EXPECT_EQ(d->Manage(), 0);
  EXPECT_EQ(d->TextInput->Text, "Anna");
  // Esc closes the error dialog alone; the field is active again with the
  // refused text and the Esc switch stays with the dialog beneath.
  Keys.Press(27);
  EXPECT_EQ(d->Manage(), 0);
  EXPECT_FALSE(d->DialogOK);
  EXPECT_EQ(d->Active, 1);
  EXPECT_EQ(d->TextInput->Active, 1);
  EXPECT_EQ(d->TextInput->Text, "Anna");
  EXPECT_EQ(Keys.EscapeIgnored, 1);

  NextTick();
  answers = Typed(*d, "bel\r");
  // The field goes on from the refused text, so three letters and Enter are enough. The result is
  // "Annabel" and not "Annaxbel": the x typed under the error dialog does not turn up later.
  EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(d->TextInput->Text, "Annabel");
  EXPECT_EQ(Keys.EscapeIgnored, 0) << "given back when the name dialog ends";
}

TEST_F(TextInputDialogTest, BlanksAreRefusedUnlessAllowed) {
  for (int allowNull : {0, 1}) {
    auto d = MakePrompt(Prompt::SaveName, 1);
    d->AllowNull = allowNull;
    // The dialog and its field each hold this switch, and both are set before Start.
    d->TextInput->AllowNull = allowNull;
    d->Start();
    Typed(*d, "   ");
    ASSERT_EQ(d->TextInput->Text, "   ");
    ClickOK(*d);
    auto answers = Run(*d, 3);
    // The click tick answers 1 when blanks are allowed and 0 when not, so allowNull itself serves
    // as the expected value.
    EXPECT_EQ(answers[0], allowNull) << allowNull;
    EXPECT_EQ(Answers(answers), allowNull);
    EXPECT_EQ(d->Active, allowNull ? 0 : 1);
    // Enter on blanks does nothing either without AllowNull.
    if (!allowNull) {
      EXPECT_EQ(Answers(Typed(*d, "\r")), 0);
      EXPECT_EQ(Answers(Run(*d, 3)), 0);
      EXPECT_EQ(d->TextInput->Active, 1);
    }
  }
}

TEST_F(TextInputDialogTest, CancelAndEscAnswerMinusOneOnlyWithACancelButton) {
  auto withCancel = MakeStarted(Prompt::SaveName, 1);
  // Space types a blank and does not press OK.
  auto answers = Typed(*withCancel, "game one\x1b");
  EXPECT_EQ(Answers(answers), 1);
  // The eight characters take ticks 0 to 7, so the Esc is tick 8.
  EXPECT_EQ(answers[8], -1);
  EXPECT_EQ(withCancel->TextInput->Text, "game one");
  EXPECT_EQ(withCancel->TextInput->ForceDraw, 1);

  auto button = MakeStarted(Prompt::SaveName, 1);
  auto cancel = button->Menu->FindButton("Cancel");
  MoveMouse(static_cast<int>(cancel->x) + 5, static_cast<int>(cancel->y) + 5);
  PressMouse();
  EXPECT_EQ(button->Manage(), -1);

  auto noCancel = MakeStarted(Prompt::PlayerName, 0);
  EXPECT_EQ(noCancel->TextInput->AllowEscToAbort, 0);
  EXPECT_EQ(Answers(Typed(*noCancel, "jo\x1b")), 0);
  EXPECT_EQ(Answers(Run(*noCancel, 5)), 0);
  EXPECT_EQ(noCancel->TextInput->Active, 1) << "Esc neither ends the typing nor closes the dialog";
  EXPECT_EQ(noCancel->Active, 1);
}

TEST_F(TextInputDialogTest, TheThreePromptsKeepTheirLimitsAndBoxes) {
  struct Case {
    Prompt p;
    int cancel;
    const char* typed;
    const char* kept;
    int boxBorder;
  };
  const Case cases[] = {
      {Prompt::SaveName, 1, "my/save:game?long name", "mysavegamelong", 40},
      {Prompt::PlayerName, 0, "Christopher", "Christophe", 90},
      {Prompt::HighscoreName, 0, "a high scorer name", "a high scorer", 80},
  };
  for (const auto& c : cases) {
    auto d = MakeStarted(c.p, c.cancel);
    EXPECT_EQ(d->Menu->FindButton("Cancel") != nullptr, c.cancel == 1);
    EXPECT_EQ(d->Menu->FindButton("OK")->OKButtonUseSpace, 0);
    Typed(*d, c.typed);
    EXPECT_EQ(d->TextInput->Text, c.kept);
    // The text starts 10 pixels inside the entry box, whose left edge is boxBorder from the
    // dialog's; for the save prompt that is 40 + 10.
    EXPECT_EQ(d->TextInput->X, d->x + c.boxBorder + 10) << "(set when the layout runs)";
    TRecording rec;
    d->Draw();
    auto rects = rec.Of(plat::TDrawOp::Rect);
    ASSERT_FALSE(rects.empty());
    // The entry box is the last rectangle drawn, so it is found at the back whatever else the
    // dialog draws. It reaches 5 pixels above and below the text.
    const auto& box = rects.back();
    EXPECT_FLOAT_EQ(box.X, static_cast<float>(d->x + c.boxBorder));
    EXPECT_FLOAT_EQ(box.W, static_cast<float>(d->w - 2 * c.boxBorder));
    EXPECT_FLOAT_EQ(box.Y, d->Text->Y - 5);
    EXPECT_FLOAT_EQ(box.H, d->Text->H + 10);
  }
  // Only the high-score prompt accepts an empty name.
  auto hs = MakeStarted(Prompt::HighscoreName, 0);
  EXPECT_EQ(Typed(*hs, "\r")[0], 1);
  EXPECT_EQ(hs->TextInput->Text, "");
}

TEST_F(TextInputDialogTest, WithoutABackgroundTheHeightStacksCaptionLineGapsBordersAndMenu) {
  auto d = TDialogTextInput::Create("Name?", "", 10, nullptr, 400, 0, 0, 0);
  d->MenuCreate(0, 50);
  d->SetupCaption(nullptr, TColor::Create(255, 255, 255), nullptr, nullptr);
  d->SetupText(nullptr, TColor::Create(255, 255, 255), nullptr, 0, nullptr);
  d->Start();
  const int captionH = static_cast<int>(d->Caption->H), textH = static_cast<int>(d->Text->H);
  // 60 is two gaps of 30, the first 40 two borders of 20, and the last 40 the height of the OK
  // picture. Gap is left at its default here, unlike in MakePrompt.
  EXPECT_EQ(d->h, captionH + textH + 60 + 40 + 40);
  EXPECT_EQ(d->x, 200);
  EXPECT_FLOAT_EQ(d->Text->X, 220);
  EXPECT_FLOAT_EQ(d->Text->Y, d->Caption->Y + d->Caption->H + 30);
  TRecording rec;
  d->Draw();
  auto rects = rec.Of(plat::TDrawOp::Rect);
  ASSERT_GE(rects.size(), 2u);
  EXPECT_FLOAT_EQ(rects.back().X, 210);
  // The box runs from 210 to 590, 10 pixels inside each side of a dialog that is 400 wide and
  // starts at 200.
  EXPECT_FLOAT_EQ(rects.back().X + rects.back().W, 590);
}

TEST_F(TextInputDialogTest, AnOwnerCallbackThatSaysNotYetKeepsTheDialogOpen) {
  auto d = MakeStarted(Prompt::SaveName, 1);
  int calls = 0;
  // The callback decides whether a click on OK ends the dialog: 0 keeps it open, 1 lets it close.
  d->OKClickedFunc = [&](TDialogTextInput&) { return ++calls >= 2 ? 1 : 0; };
  // Some text is needed first, because this prompt refuses a blank name before the owner has a
  // say.
  Typed(*d, "x");
  ClickOK(*d);
  EXPECT_EQ(d->Manage(), 0);
  EXPECT_EQ(d->Active, 1);
  EXPECT_EQ(calls, 1);
  // The first press has to be cleared, or the second click would not be a new one.
  NextTick();
  ClickOK(*d);
  EXPECT_EQ(d->Manage(), 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(TextInputDialogTest, WithADepartureTheAnswerArrivesWhenItEnds) {
  auto d = MakePrompt(Prompt::PlayerName, 0);
  d->SetTransitions(0, 200, 0, 0, 3, 0);
  d->Start();
  EXPECT_EQ(Answers(Typed(*d, "Al\r")), 0);
  auto answers = Run(*d, 60);
  EXPECT_EQ(Answers(answers), 1);
  // The Enter tick itself answers 0 and Run starts with the tick after it, so index 39 is the
  // fortieth tick of the departure.
  EXPECT_EQ(answers[39], 1) << "40 ticks after the Enter tick";
}

}  // namespace
