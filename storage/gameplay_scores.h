#pragma once
// STAND-IN for the current game's three high-score tables, which belong to
// the current-game record of the card table (its fields
// HighscoreListSolitaire, HighscoreListMatching and HighscoreListTripeaks)
// once that record exists.
#include "storage/solitairehighscorelist.h"

struct TGamePlayScores {
  TSolitaireHighScoreList HighscoreListSolitaire;
  TSolitaireHighScoreList HighscoreListMatching;
  TSolitaireHighScoreList HighscoreListTripeaks;
};

extern TGamePlayScores GamePlayScores;
