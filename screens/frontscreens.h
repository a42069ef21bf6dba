#pragma once
// The front-end screens that live for the whole run, made by the program
// entry before start-up and dropped at its end.
#include <memory>

#include "screens/helpscreen.h"
#include "screens/highscorescreen.h"
#include "screens/levelselectscreen.h"
#include "screens/optionsscreen.h"
#include "screens/playscreen.h"
#include "screens/qmloadingscreen.h"
#include "screens/titlescreen.h"

extern std::unique_ptr<TTitleScreen> TitleScreen;
extern std::unique_ptr<QMLoadingScreen> LoadingScreen;
extern std::unique_ptr<TPlayScreen> PlayScreen;
// The level choosers, help, options and the high scores.
extern std::unique_ptr<TMatchingPlayScreen> MatchingPlayScreen;
extern std::unique_ptr<TTripeaksPlayScreen> TripeaksPlayScreen;
extern std::unique_ptr<THelpScreen> HelpScreen;
extern std::unique_ptr<TOptionsScreen> OptionsScreen;
extern std::unique_ptr<THighScoreScreen> HighScoreScreen;

// Makes every front-end screen and hands the card table the ones it returns
// to; releases them again.
void MakeFrontScreens();
void ReleaseFrontScreens();
