// Check boxes and radio buttons show the pictures of the state their owner
// keeps; web links go to the platform's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/button_helpers.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "graphics/gameimage.h"
#include "platform/window/app.h"
#include "tests/startup/startup_fixture.h"
#include "ui/button.h"
#include "ui/menu.h"

namespace {

// Drives the check-box, radio-button and web-link helpers against a real menu and compares the
// names of the pictures each button ends up with. The fixture builds the menu and replaces the
// platform's URL opener with Record, which appends each address to gOpened, so the link test
// checks that list and no browser starts. The menu tests add buttons through a helper, look them
// up by name, then reload them with another state and read the pictures again.
std::vector<std::string> gOpened;
bool Record(const std::string& url) {
  gOpened.push_back(url);
  return true;
}

class ButtonHelpersTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    menu = TMenu::Create("buttonMO", "buttonclick", 100, 100, 10);
    // The list is global and outlives a test, so addresses left from an earlier one would break
    // the exact comparison.
    gOpened.clear();
    plat::SetOpenURLHandler(Record);
  }
  void TearDown() override {
    plat::SetOpenURLHandler(nullptr);
    menu.reset();
    StartupFixture::TearDown();
  }
  // The normal and mouse-over pictures a button shows.
  static std::pair<std::string, std::string> Pictures(const TButton& b) {
    // A missing picture gives an empty name, so the comparison fails instead of dereferencing
    // null.
    return {b.image ? b.image->name : "", b.ImageMouseOver ? b.ImageMouseOver->name : ""};
  }
  std::unique_ptr<TMenu> menu;
};

TEST_F(ButtonHelpersTest, ACheckBoxFollowsItsStateAndKeepsItsName) {
  qmAddCheckButton(*menu, 1, "fullscreen");
  auto button = menu->FindButton("FULLSCREEN");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->name, "FULLSCREEN");
  // State 1 adds ON to the upper-cased name, and MO then marks the mouse-over picture:
  // FULLSCREENON and FULLSCREENONMO.
  EXPECT_EQ(Pictures(*button), std::make_pair(std::string("FULLSCREENON"), std::string("FULLSCREENONMO")));
  const float x = button->x, y = button->y;

  // The second pass reloads a box that is already off: name, pictures, place and sounds must come
  // out the same, with no suffix piling up.
  for (int twice = 0; twice < 2; ++twice) {
    qmReloadCheckButton(*menu, *button, 0);
    EXPECT_EQ(button->name, "FULLSCREEN");
    EXPECT_EQ(Pictures(*button), std::make_pair(std::string("FULLSCREEN"), std::string("FULLSCREENMO")));
    EXPECT_EQ(button->x, x);
    EXPECT_EQ(button->y, y);
    EXPECT_EQ(button->SoundClick, menu->SoundClick);
    EXPECT_EQ(button->SoundMouseOver, menu->SoundMouseOver);
  }
  qmReloadCheckButton(*menu, *button, 1);
  EXPECT_EQ(Pictures(*button), std::make_pair(std::string("FULLSCREENON"), std::string("FULLSCREENONMO")));
  // Reloading changes the button in place; a second entry in the menu would mean it was added
  // again.
  EXPECT_EQ(menu->Items.size(), 1u);
}

TEST_F(ButtonHelpersTest, TheSecondCheckBoxUsesTheSharedPictures) {
  qmAddCheckButtonV2(*menu, 0, "showtimer");
  auto button = menu->FindButton("showtimer");
  ASSERT_TRUE(button);
  EXPECT_EQ(Pictures(*button), std::make_pair(std::string("CHECK"), std::string("CHECKMO")));
  qmReloadCheckButtonV2(*menu, *button, 1);
  EXPECT_EQ(button->name, "SHOWTIMER");
  EXPECT_EQ(Pictures(*button), std::make_pair(std::string("CHECKON"), std::string("CHECKONMO")));
}

TEST_F(ButtonHelpersTest, RadioButtonsShowWhichOneIsSelected) {
  qmAddRadioButton(*menu, "standardlevel", "standardlevel", 0);
  qmAddRadioButton(*menu, "customlevel", "standardlevel", 0);
  auto standard = menu->FindButton("standardlevel"), custom = menu->FindButton("customlevel");
  ASSERT_TRUE(standard && custom);
  EXPECT_EQ(Pictures(*standard), std::make_pair(std::string("STANDARDLEVELON"), std::string("STANDARDLEVELMO")));
  EXPECT_EQ(Pictures(*custom), std::make_pair(std::string("CUSTOMLEVEL"), std::string("CUSTOMLEVELMO")));

  // The second row selects in another letter case, and its onMouseOver of 1 turns CUSTOMLEVELMO
  // into CUSTOMLEVELONMO. The last row names no button, so both go off.
  struct Case {
    std::string selected;
    int onMouseOver;
    std::pair<std::string, std::string> standard, custom;
  } cases[] = {
      {"customlevel", 0, {"STANDARDLEVEL", "STANDARDLEVELMO"}, {"CUSTOMLEVELON", "CUSTOMLEVELMO"}},
      {"CustomLevel", 1, {"STANDARDLEVEL", "STANDARDLEVELMO"}, {"CUSTOMLEVELON", "CUSTOMLEVELONMO"}},
      {"nosuchlevel", 0, {"STANDARDLEVEL", "STANDARDLEVELMO"}, {"CUSTOMLEVEL", "CUSTOMLEVELMO"}},
  };
  for (const Case& c : cases) {
    qmReloadRadioButtons(*menu, c.selected, c.onMouseOver);
    EXPECT_EQ(Pictures(*standard), c.standard) << c.selected;
    EXPECT_EQ(Pictures(*custom), c.custom) << c.selected;
    EXPECT_EQ(custom->name, "CUSTOMLEVEL");
  }
}

TEST_F(ButtonHelpersTest, AFreeButtonHasTheBankSoundsAndStandsAtTheScreenWidthsHalf) {
  sounds.Load("buttonmo", 1.0f, 1.0f, "", 0);
  sounds.Load("buttonclick", 1.0f, 1.0f, "", 0);
  auto button = qmMakeButton("autocomplete", "autocompletemo", 0, 0, 1);
  EXPECT_EQ(button->name, "AUTOCOMPLETE");
  EXPECT_EQ(button->SoundClick, sounds.Find("buttonclick"));
  EXPECT_EQ(button->SoundMouseOver, sounds.Find("buttonMO"));
  EXPECT_EQ(static_cast<int>(button->y), 400);
}

TEST_F(ButtonHelpersTest, WebLinksInAWindow) {
  Game->FullScreen = 0;
  EXPECT_EQ(qmOpenURL("https://example.org/a"), 0);
  EXPECT_EQ(qmOpenInstallationUrl(0), 0);
  EXPECT_EQ(qmOpenInstallationUrl(1), 0);
  EXPECT_EQ(qmOpenQuillmereWebsite(), 0);
  // Four calls leave three addresses: one of the two qmOpenInstallationUrl calls returns 0 without
  // opening anything, so a result of 0 alone does not prove that a link was opened.
  EXPECT_EQ(gOpened, (std::vector<std::string>{"https://example.org/a", InstallationURL, QuillmereWebsiteURL}));
}

}  // namespace
