/*
 * Owns the front-end screens as globals and connects three of them to the card table and the level
 * functions. TableLinks gets raw pointers and LevelLinks gets callbacks, so neither owns a screen;
 * MakeFrontScreens must run before either is used, and ReleaseFrontScreens empties both before it
 * destroys the screens.
 */
#include "screens/frontscreens.h"

#include "screens/levelselectscreen.h"
#include "screens/menuscreen.h"
#include "table/levelstart.h"
#include "table/tablelinks.h"

std::unique_ptr<TTitleScreen> TitleScreen;
std::unique_ptr<QMLoadingScreen> LoadingScreen;
std::unique_ptr<TPlayScreen> PlayScreen;
std::unique_ptr<TMatchingPlayScreen> MatchingPlayScreen;
std::unique_ptr<TTripeaksPlayScreen> TripeaksPlayScreen;
std::unique_ptr<THelpScreen> HelpScreen;
std::unique_ptr<TOptionsScreen> OptionsScreen;
std::unique_ptr<THighScoreScreen> HighScoreScreen;

void MakeFrontScreens() {
  TitleScreen = std::make_unique<TTitleScreen>();
  LoadingScreen = std::make_unique<QMLoadingScreen>();
  PlayScreen = std::make_unique<TPlayScreen>();
  MatchingPlayScreen = std::make_unique<TMatchingPlayScreen>();
  TripeaksPlayScreen = std::make_unique<TTripeaksPlayScreen>();
  HelpScreen = std::make_unique<THelpScreen>();
  OptionsScreen = std::make_unique<TOptionsScreen>();
  HighScoreScreen = std::make_unique<THighScoreScreen>();
  TableLinks.PlayScreen = PlayScreen.get();
  TableLinks.MatchingPlayScreen = MatchingPlayScreen.get();
  TableLinks.TripeaksPlayScreen = TripeaksPlayScreen.get();
  // The level functions read the chooser of their game and report back to it.
  LevelLinks.MatchingChoice = [] { return MatchingPlayScreen->Choice(); };
  LevelLinks.TripeaksChoice = [] { return TripeaksPlayScreen->Choice(); };
  // Mode 3 goes to the Matching chooser; other values, 4 included, go to the Tri Peaks one.
  LevelLinks.ChosenLevelFailed = [](int mode, const std::string& message) {
    (mode == MatchingLevelSelect.Mode ? static_cast<TLevelSelectScreen&>(*MatchingPlayScreen)
                                      : static_cast<TLevelSelectScreen&>(*TripeaksPlayScreen))
        .LevelFailed(message);
  };
}

void ReleaseFrontScreens() {
  // The callbacks dereference the screen pointers when called, so they are cleared before the
  // resets below.
  LevelLinks.MatchingChoice = nullptr;
  LevelLinks.TripeaksChoice = nullptr;
  LevelLinks.ChosenLevelFailed = nullptr;
  TableLinks.PlayScreen = nullptr;
  TableLinks.MatchingPlayScreen = nullptr;
  TableLinks.TripeaksPlayScreen = nullptr;
  // Screens go in the reverse of the order they were made.
  HighScoreScreen.reset();
  OptionsScreen.reset();
  HelpScreen.reset();
  TripeaksPlayScreen.reset();
  MatchingPlayScreen.reset();
  PlayScreen.reset();
  LoadingScreen.reset();
  TitleScreen.reset();
}
