#pragma once
// The card-table harness: everything a test of cards, piles and game modes
// needs to run the real code headless, tick by tick.
//
//   TTableHarness h;            // one per test: fresh game object, clock, input, flags
//   h.MoveMouse(300, 200);      // the pointer, seen by the real click tracker
//   h.PressLeft(); h.Tick();    // one logic tick: clock +5 ms, qmouse updated, OnTick run
//   h.Frame();                  // one frame: drawing recorded, not rendered
//   h.Drawn(CardMOImage.get()); // what was drawn with a picture, in order
//   h.Sounds.Played();          // names of the sounds the game played
//
// Card shapes and pictures are the generated card art of the build folder
// (data/graphics), decoded without a display and filed in the image banks as
// start-up files them; the fifteen card picture globals are set from them.
// Drawing goes to a recorder (no OpenGL), time comes from a manual clock, and
// sounds go to a recording audio host, so nothing here needs a display or a
// sound device. Delta is 1 for every tick.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audiohost.h"
#include "core/game.h"
#include "platform/gfx/recorder.h"
#include "platform/io/clock.h"
#include "tests/support/draw_recording.h"

class TImage;

namespace testsupport {

// Loads the card art once per process (later calls only refill the globals).
// Returns false when the build's data set is missing.
bool LoadCardArt();

// The effect pool and sound bank of a game whose sounds are recorded: every
// name in `names` is filed in `sounds`, and Game->Channels gets a pool of
// sixteen silent channels. Installed while it lives.
class TRecordingSounds : public TAudioHost {
 public:
  explicit TRecordingSounds(const std::vector<std::string>& names = DefaultNames());
  ~TRecordingSounds() override;
  TRecordingSounds(const TRecordingSounds&) = delete;
  TRecordingSounds& operator=(const TRecordingSounds&) = delete;

  int GameSoundPlay(const std::shared_ptr<TChannel>& channel, TGameSound& sound, float pan) override;
  // Upper-cased names of the sounds played, in order.
  const std::vector<std::string>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // The sounds the card table and the games load at start-up.
  static std::vector<std::string> DefaultNames();

 private:
  std::vector<std::string> played_;
};

class TTableHarness {
 public:
  TTableHarness();
  ~TTableHarness();
  TTableHarness(const TTableHarness&) = delete;
  TTableHarness& operator=(const TTableHarness&) = delete;

  // True when the card art could be loaded (tests skip without it).
  bool HasArt() const { return hasArt_; }

  // ---- Input, through the real click tracker ----
  void MoveMouse(int x, int y);
  void PressLeft();
  void ReleaseLeft();
  void PressRight();
  void ReleaseRight();
  // A key press (a pending hit and the key held; Backspace, Enter and Esc
  // typed as characters too) and its release.
  void PressKey(int code);
  void ReleaseKey(int code);

  // ---- Time ----
  // n logic ticks: the clock moves 5 ms, the click tracker updates, OnTick runs.
  void Tick(int n = 1);
  // What one tick runs after the click tracker; GamePlay.Logic() by default.
  std::function<void()> OnTick;

  // ---- Drawing ----
  // Clears the record and draws one frame with OnFrame (GamePlay.Draw() by default).
  const std::vector<plat::TDrawRecord>& Frame();
  std::function<void()> OnFrame;
  // The recorded image draws, all or only those of one picture.
  std::vector<plat::TDrawRecord> Drawn(const TImage* image = nullptr) const;
  void ClearDrawn() { recording_.Rec.Clear(); }

  // The lower folders answered by the game object, as in the program.
  TGameLinks Links;
  plat::TManualClock Clock;
  TRecordingSounds Sounds;

 private:
  TRecording recording_;
  bool hasArt_ = false;
};

}  // namespace testsupport
