#pragma once
// One Tri Peaks bonus token on its way to the score: its path, its trail of
// particles, the points it brings and where it started.
#include "table/layoutgamemode.h"

using TTripeaksBonus = TBonusToken;
