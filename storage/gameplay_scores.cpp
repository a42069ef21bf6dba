/*
 * Defines the one shared object holding the three high-score tables.
 */
#include "storage/gameplay_scores.h"

TGamePlayScores GamePlayScores;
