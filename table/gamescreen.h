#pragma once
// The screen every game and the layout editor run in. Each logic tick it runs
// the victory fireworks, the slow change of its background, the generating
// overlay, the in-game controls, the pause menu and the current game, in that
// order and behind fixed gates; each frame it draws the background, the score
// and clock lines, the table and its buttons, the fireworks, the pause menu,
// the controls' overlays and the generating overlay, and keeps the game clock
// stopped while the game is paused.
#include <cstdint>
#include <memory>

#include "core/screen.h"

class TCrossFade;
class TImage;

class TGameScreen : public TScreen {
 public:
  std::unique_ptr<TCrossFade> CrossFade;  // the background change running, or null
  int32_t LastFade = 0;        // clock when the screen started or the background last changed
  int LastMouseZ = 0;          // the wheel when the screen started (nothing reads it)
  int32_t LastTime = 0;        // 0 while the game clock runs, else when a pause stopped it
  int DidPauseOrSuspend = -1;  // what stopped the clock: -1 none, 0 pause, 1 suspend, 2 pause menu
  int LastImage = 0;           // background 1 to 5
  std::shared_ptr<TImage> Background;  // the picture of "gamescreen" + LastImage

  TGameScreen();
  ~TGameScreen() override;

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int Kill() override;

  // Once per frame: stops the game clock when a pause begins and lets it go
  // on from the same value when that pause ends.
  void ClockBookkeeping();
  // The game on the table was replaced (a restart or a load) while a pause
  // may hold the clock: that pause ends, and the clock goes on from the value
  // the new game gave it.
  void TableReplaced();
};

extern std::unique_ptr<TGameScreen> GameScreen;
// Clock at the last firework burst; 0 at program start.
extern int32_t LastVictoryParticle;
