#pragma once
// A Matching bonus token: 50 points flying from the place of a match to the
// score, drawn as a particle effect.
#include "table/layoutgamemode.h"

using TMatchingBonus = TBonusToken;
