#pragma once
// The game clock: how long the player has been at the current game, in real
// milliseconds, with stop and continue (pause, background, the pause menu).
// Other code (the in-game screen, saved games) reads and writes the two
// globals directly under the same rules.
#include <cstdint>
#include <string>

// The millisecond-clock value at which the game would have started had it
// never been stopped.
extern int32_t TimeClock;
// The millisecond-clock value when the clock was stopped; 0 while it runs.
extern int32_t TimeClockStopValue;

// a - b as the 32-bit clock sees it: a wrap of the millisecond counter does
// not disturb differences and sums.
int32_t qmTimeSub(int32_t a, int32_t b);

int32_t qmTimeStartClock();
int32_t qmTimeStopClock();
int32_t qmTimeContinueClock();
// The elapsed milliseconds the clock shows.
int32_t qmTimeGetElapsed();
// The elapsed time as "MM:SS".
std::string qmTimeGetClock();
// Minutes and seconds, two digits each (minutes past 99 show their last two digits).
std::string qmTimeGetString(int32_t ms);
// Seconds with two decimals, truncated: 12345 gives "12.34".
std::string qmTimeGetSecondsString(int32_t ms);
// Whole seconds, truncated.
std::string qmTimeGetSecondsStringNoDecimals(int32_t ms);
