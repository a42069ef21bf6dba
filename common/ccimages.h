#pragma once
// STAND-IN: the bank switch, the frame-precache call and the frame formula,
// kept to what the sprite layer calls. The common-code library replaces this
// file with its own versions of the same names. (The image loaders
// ccLoadBitmap and ccLoadAnimBitmap are in errors.h.)
#include <cstdint>

class TImage;

// 1: a name missing from an image or sound bank stops the program (always so
// in this game).
extern int ShowErrors;

// Frames reach video memory at their first draw; nothing needs building ahead.
int ccCreateFrames(TImage& image);

// The frame of a strip of `frames` for a counter running over `length` ticks:
// floor(p x frames) with flag set, floor((1 - p) x frames) without, p =
// counter / length, held to 0 .. frames - 1. A length of 0 or less counts as
// a finished run (the last frame); a value that is not a number gives 0.
int32_t ccCalcAnimFrame(float counter, int32_t length, int32_t frames, int32_t flag);
