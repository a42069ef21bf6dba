#pragma once
// What the lower subsystems (graphics, audio, widgets) need from the game
// object, declared here so that they never include the program core. The core
// fills these in when it starts; until then they hold plain defaults, which is
// also what headless tests run with.
#include <functional>

// The length of the logic tick being run, in ticks (1.0 for a whole tick).
// Written only by the fixed-rate logic clock.
extern float Delta;

struct TGameLink {
  // Ticks a duration in milliseconds takes (ms / 5 at the normal rate).
  std::function<float(float ms)> CalcAnimLength;
  // Milliseconds a number of ticks takes.
  std::function<int(int frames)> CalcMilliSecsFromFrames;
};

// The one link; its functions are never empty.
TGameLink& GameLink();

// Shorthands for the two calls everything makes.
inline float CalcAnimLength(float ms) { return GameLink().CalcAnimLength(ms); }
inline int CalcMilliSecsFromFrames(int frames) { return GameLink().CalcMilliSecsFromFrames(frames); }
