// The dialog makers give every dialog the game's look; the prompts set up
// their entry lines; a Yes/No question drops a key pressed in the same tick.
#include <gtest/gtest.h>

#include "common/color.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "graphics/shadow.h"
#include "tests/startup/startup_fixture.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/textinput.h"

namespace {

// Checks the dialogs built by the maker functions field by field: background, shadow, caption
// colour, entry-line limits and buttons. The fixture first loads both background pictures into the
// shared image bank, because ExpectLook compares a dialog's background with the bank's own image.
// The OK and error dialogs come back already active, while the save prompt is left for its caller
// to start.
class DialogMakersTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    images.Load("input", "", -1, 1);
    images.Load("inputlong", "", -1, 1);
  }
};

// The fatal checks guard the dereferences after them, but they leave only this helper: the calling
// test goes on.
void ExpectLook(const TDialog& d, const std::string& background, int r, int g, int b) {
  EXPECT_EQ(d.Background, images.Find(background)->image);
  EXPECT_EQ(d.DrawHighlight, 0);
  ASSERT_TRUE(d.Shadow);
  EXPECT_FLOAT_EQ(d.Shadow->X, 3.0f);
  EXPECT_FLOAT_EQ(d.Shadow->Y, 3.0f);
  EXPECT_FLOAT_EQ(d.Shadow->Alpha, 0.4f);
  ASSERT_TRUE(d.Caption && d.Caption->Color);
  EXPECT_EQ(d.Caption->Color->R, r);
  EXPECT_EQ(d.Caption->Color->G, g);
  EXPECT_EQ(d.Caption->Color->B, b);
}

TEST_F(DialogMakersTest, OkDialogsAreStartedWithTheirBackgroundAndCaptionColour) {
  auto ok = qmMakeDialogOK("Saved");
  auto longOk = qmMakeLongDialogOK("Saved");
  auto error = qmErrorDialog("No such player");
  ExpectLook(*ok, "input", 255, 255, 255);
  ExpectLook(*longOk, "inputlong", 255, 255, 255);
  ExpectLook(*error, "inputlong", 255, 0, 0);
  for (TDialog* d : {static_cast<TDialog*>(ok.get()), static_cast<TDialog*>(longOk.get()),
                     static_cast<TDialog*>(error.get())})
    EXPECT_EQ(d->Active, 1);
  // Two dialogs never share their shadows or colours.
  EXPECT_NE(ok->Shadow, longOk->Shadow);
  // Pointers are compared because both captions are white, so equal values could not reveal a
  // shared object.
  EXPECT_NE(ok->Caption->Color, longOk->Caption->Color);
}

TEST_F(DialogMakersTest, AYesNoQuestionDropsAKeyPressedInTheSameTick) {
  Keys[13] = 1;
  Keys['Y'] = 1;
  auto question = qmMakeDialogYesNo("Delete?");
  // Making the question must clear both keys, or an Enter or Y from before it appeared could
  // answer it.
  EXPECT_EQ(Keys[13], 0);
  EXPECT_EQ(Keys['Y'], 0);
  ExpectLook(*question, "inputlong", 255, 255, 255);
  EXPECT_EQ(question->ButtonGap, 50);
  EXPECT_EQ(question->Manage(), 0);
}

TEST_F(DialogMakersTest, ThePromptsSetUpTheirEntryLines) {
  auto save = qmEnterSaveGameNamePrompt(1, "Name the game");
  auto score = qmEnterHighscoreNamePrompt(0, 3, "You took place ");
  ASSERT_TRUE(save->TextInput && score->TextInput);
  EXPECT_EQ(save->Active, 0);  // not yet started
  EXPECT_EQ(save->Background, images.Find("input")->image);
  EXPECT_EQ(score->Background, images.Find("inputlong")->image);
  // The place and an exclamation mark are appended to the caller's text, which therefore brings
  // its own trailing space.
  EXPECT_EQ(score->Caption->Text, "You took place 3!");
  EXPECT_EQ(save->TextInput->MaxLength, 14);
  EXPECT_EQ(score->TextInput->MaxLength, 13);
  EXPECT_EQ(save->AllowNull, 0);
  EXPECT_EQ(score->AllowNull, 1);
  EXPECT_EQ(save->BoxBorderH, 40);
  EXPECT_EQ(score->BoxBorderH, 80);
  EXPECT_EQ(save->Gap, 11);
  // A saved game's name goes into a file name, hence the banned characters; the high-score name
  // has no such limit.
  EXPECT_EQ(save->TextInput->BannedChars, "\"|*\\/:;~?<>");
  EXPECT_EQ(score->TextInput->BannedChars, "");
  EXPECT_EQ(save->TextInput->AllowExtendedChars, 1);
  EXPECT_EQ(score->TextInput->AllowExtendedChars, 1);
  ASSERT_TRUE(save->TextInput->DotCol);
  EXPECT_EQ(save->TextInput->DotCol->R, 255);
  EXPECT_EQ(save->DrawHighlight, 0);
  EXPECT_TRUE(save->Menu->FindButton("Cancel"));
  // Without Cancel, an empty line is still accepted here (AllowNull is 1); the save prompt is the
  // reverse.
  EXPECT_FALSE(score->Menu->FindButton("Cancel"));
}

}  // namespace
