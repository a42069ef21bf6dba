#pragma once
// The overlay shown while a level is made or dealt anew: it dims the screen,
// shows the "generating" picture and, once it has faded in (500 ms), calls its
// level function exactly once and shows the pointer again. A new one is made
// for each use; the screen that holds it skips its own input while it is
// Active, and the next load of the in-game screen hides it (Load).
#include <cstdint>
#include <functional>
#include <memory>

#include "table/tablelinks.h"

class QMGenerateScreen : public TGenerateOverlay {
 public:
  using TGenerateFunction = std::function<int()>;

  TGenerateFunction GenerateFunction;  // the level function; may be unset
  // Active, the base's field: 1 from Show until the next Load.
  int32_t Generated = 0;               // the function has run
  float FadeInLength = 0;              // ticks
  float FadeInCount = 0;               // ticks of fade-in run so far
  int32_t PointerWasShown = 0;

  static constexpr int FadeMs = 500;

  // Ready and hidden: the fade made anew, the music left alone by the next fade.
  int Load() override;
  // Shows the overlay and starts its fade-in.
  int Show();
  // One logic tick: the fade-in moves on.
  int Logic() override;
  // One frame: the dimming and the picture; on the first frame after the
  // fade-in the level function runs and the pointer comes back.
  int Draw() override;
  bool FadedIn() const { return FadeInCount >= FadeInLength; }
};

// The setters' common steps: the pointer hidden, a new overlay with the
// function, loaded and shown.
std::unique_ptr<QMGenerateScreen> StartGenerating(QMGenerateScreen::TGenerateFunction function);
