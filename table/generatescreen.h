#pragma once
// The overlay shown while a Matching or Tri Peaks level is dealt: it dims
// whatever is on the screen, fades the picture "generating" in over 500 ms
// and, in the first frame drawn after the fade-in, calls its level function
// exactly once and shows the pointer again. The function deals the level and
// starts the fade to the in-game screen; the overlay stays up through that
// fade and goes when the next screen loads (Load).
//
// It is a screen by type but never the current one: the screen that holds it
// (a level chooser, or the in-game screen for the next level and a new deal)
// calls Logic every tick and Draw every frame, and skips its own input while
// Active is set. One overlay at a time lives in GenerateScreen; every level
// start replaces it with a fresh one (StartGenerating).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/screen.h"
#include "graphics/animation.h"

class QMGenerateScreen : public TScreen {
 public:
  using TGenerateFunction = std::function<int()>;

  int32_t Active = 0;                // running; the owner's input is blocked
  int32_t MouseState = 0;            // the drawn pointer's Active flag when Show ran
  std::unique_ptr<TAnimation> FadeIn;   // made by Load
  std::unique_ptr<TAnimation> FadeOut;  // made by Load
  int32_t HasGenerated = 0;          // the level function has been called
  std::string HeaderImage = "generating";  // the picture, from the bank `images`
  TGenerateFunction GenerateFunction;      // the level function; may be unset

  static constexpr int FadeMs = 500;

  // Ready and hidden: new 500 ms fades, Active and HasGenerated cleared, the
  // music left playing through the next screen fade. Keeps the function.
  int Load() override;
  // Drops the fades; Load is needed again before anything else.
  int Kill() override;
  // One tick: the fades move on; the end of the fade-out clears Active.
  // 1 while no fade-out runs, else 0.
  int Logic() override;
  // One frame: the dimming and the picture, then (once the fade-in is over)
  // the level function, the first time only. 0 when inactive, else 1.
  int Draw() override;
  // Starts the fade-in (Active set, input flushed).
  virtual int Show();
  // Fades out from the brightness reached; hides the pointer again when it
  // was hidden at Show.
  virtual int Hide();

  // The picture's alpha this frame and the dimming's (for tests and owners).
  float PictureAlpha() const;
  float DimAlpha() const;
};

// The overlay in use, or null: none until the first level start, and each
// level start (from a level chooser, the next level or a reshuffle) replaces it.
extern std::unique_ptr<QMGenerateScreen> GenerateScreen;

// A level start's first steps: the pointer hidden, a new overlay with the
// function, loaded and shown. The caller stores it (in GenerateScreen).
std::unique_ptr<QMGenerateScreen> StartGenerating(QMGenerateScreen::TGenerateFunction function);
