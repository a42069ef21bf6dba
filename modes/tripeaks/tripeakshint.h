#pragma once
// One Tri Peaks hint: the card to play and the card it goes on (either may
// lie in the stock).
#include "table/layoutgamemode.h"

using TTripeaksHint = TLayoutHint;
