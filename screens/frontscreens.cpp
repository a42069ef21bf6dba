#include "screens/frontscreens.h"

#include "screens/menuscreen.h"
#include "table/tablelinks.h"

std::unique_ptr<TTitleScreen> TitleScreen;
std::unique_ptr<QMLoadingScreen> LoadingScreen;
std::unique_ptr<TPlayScreen> PlayScreen;
std::unique_ptr<TScreen> MatchingPlayScreen;
std::unique_ptr<TScreen> TripeaksPlayScreen;
std::unique_ptr<THelpScreen> HelpScreen;
std::unique_ptr<TOptionsScreen> OptionsScreen;
std::unique_ptr<THighScoreScreen> HighScoreScreen;

void MakeFrontScreens() {
  TitleScreen = std::make_unique<TTitleScreen>();
  LoadingScreen = std::make_unique<QMLoadingScreen>();
  PlayScreen = std::make_unique<TPlayScreen>();
  // The level choosers: backgrounds with Esc back to the title for now.
  MatchingPlayScreen = std::make_unique<TStandInScreen>("matching", "playscreen");
  TripeaksPlayScreen = std::make_unique<TStandInScreen>("tripeaks", "playscreen");
  HelpScreen = std::make_unique<THelpScreen>();
  OptionsScreen = std::make_unique<TOptionsScreen>();
  HighScoreScreen = std::make_unique<THighScoreScreen>();
  TableLinks.PlayScreen = PlayScreen.get();
  TableLinks.MatchingPlayScreen = MatchingPlayScreen.get();
  TableLinks.TripeaksPlayScreen = TripeaksPlayScreen.get();
}

void ReleaseFrontScreens() {
  TableLinks.PlayScreen = nullptr;
  TableLinks.MatchingPlayScreen = nullptr;
  TableLinks.TripeaksPlayScreen = nullptr;
  HighScoreScreen.reset();
  OptionsScreen.reset();
  HelpScreen.reset();
  TripeaksPlayScreen.reset();
  MatchingPlayScreen.reset();
  PlayScreen.reset();
  LoadingScreen.reset();
  TitleScreen.reset();
}
