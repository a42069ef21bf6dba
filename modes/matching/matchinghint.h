#pragma once
// One possible Matching pair that a hint can show.
#include "table/layoutgamemode.h"

using TMatchingHint = TLayoutHint;
