#pragma once
// What the folders below the game object need from it, for the common code:
// the length of a logic tick (durations in milliseconds become ticks) and the
// drawn message box of the graphical error path. The program entry installs
// the game's link (SetGameLink); until then, and in headless tests, the
// defaults below serve: the normal rate of 5 ms a tick and the system alert.
#include <string>

// The length of the logic tick being run, in ticks (1.0 for a whole tick).
// Written only by the fixed-rate logic clock.
extern float Delta;

class TGameLink {
 public:
  virtual ~TGameLink() = default;
  // Ticks a duration in milliseconds takes (ms / 5 at the normal rate).
  virtual float CalcAnimLength(float ms) { return ms / 5.0f; }
  // Milliseconds a number of ticks takes.
  virtual int CalcMilliSecsFromFrames(int frames) { return static_cast<int>(static_cast<float>(frames) * 5.0f); }
  // The drawn message box of a graphical error report (the system alert by default).
  virtual void ErrorDialog(const std::string& message);
};

// The link in use; the default one until SetGameLink.
TGameLink& GameLink();
// Installs a link the caller keeps alive; nullptr restores the default.
void SetGameLink(TGameLink* link);

// Shorthands for the two calls everything makes.
inline float CalcAnimLength(float ms) { return GameLink().CalcAnimLength(ms); }
inline int CalcMilliSecsFromFrames(int frames) { return GameLink().CalcMilliSecsFromFrames(frames); }
