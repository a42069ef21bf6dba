#pragma once
// A game object for the effects: keys, clicks and settings the test sets, and
// a record of what the effects asked of it. Drawing goes to a recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/gamechannel.h"
#include "common/gamelink.h"
#include "graphics/effectshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"
#include "platform/sound/sound.h"

namespace fxtest {

class TFakeChannel : public TChannel {
 public:
  float Volume = -1;
  int Stops = 0;
  void SetVolume(float v) override { Volume = v; }
  void Stop() override { ++Stops; }
};

class TTestHost : public TEffectsHost {
 public:
  int Key = -1;     // the lowest key pressed and not taken
  int Hits = 0;     // mouse presses of the tick
  int FadeOn = 1, NoFadeValue = 0, FadeMouseValue = 1, FadeMusic = 0;
  int ParticlesValue = 80;
  int Music = 100, Sound = 100, Speech = 100;
  std::shared_ptr<TFakeChannel> Speaker;
  int SpeechStops = 0, PostIn = 0, PostOut = 0, MouseDraws = 0, Flushes = 0;
  std::vector<bool> Flips;
  std::vector<std::shared_ptr<TGameChannel>> StoppedInPool;
  std::function<void()> OnFlip;   // e.g. moves a manual clock on
  int PolledKey = 0;              // a polled key hit waiting (dropped by FlushAll)
  int PolledHitAfterFlips = -1;   // a polled key hit once this many frames were shown
  int Fullscreen = 1;
  bool HasCursor = false;
  int CursorX = 0, CursorY = 0, Desktop = 0, ClientX = 0, ClientY = 0;

  int KeyPressed() override { return Key; }
  int MouseHits(int clear) override {
    const int h = Hits;
    if (clear) Hits = 0;
    return h;
  }
  void FlushAll() override {
    ++Flushes;
    Key = -1;
    Hits = 0;
    PolledKey = 0;
  }
  int PolledMouseButtons() override { return 0; }
  int PolledAnyKey() override {
    if (PolledKey) return std::exchange(PolledKey, 0);
    return PolledHitAfterFlips >= 0 && static_cast<int>(Flips.size()) >= PolledHitAfterFlips ? 1 : 0;
  }
  int Fade() override { return FadeOn; }
  int NoFade() override { return NoFadeValue; }
  void SetNoFade(int v) override { NoFadeValue = v; }
  int FadeMouse() override { return FadeMouseValue; }
  void SetFadeMusic(int v) override { FadeMusic = v; }
  int Particles() override { return ParticlesValue; }
  int MusicVolume() override { return Music; }
  int SoundVolume() override { return Sound; }
  int SpeechVolume() override { return Speech; }
  std::shared_ptr<TChannel> SpeechChannel() override { return Speaker; }
  void SpeechStop() override { ++SpeechStops; }
  void StopGameChannel(const std::shared_ptr<TGameChannel>& c) override { StoppedInPool.push_back(c); }
  void PostFadeIn() override { ++PostIn; }
  void PostFadeOut() override { ++PostOut; }
  void DrawMouse() override { ++MouseDraws; }
  void Flip(bool sync) override {
    Flips.push_back(sync);
    if (OnFlip) OnFlip();
  }
  int FullScreen() override { return Fullscreen; }
  bool CursorDesktopPos(int& x, int& y) override {
    x = CursorX, y = CursorY;
    return HasCursor;
  }
  int DesktopHeight() override { return Desktop; }
  void ClientCoords(int& x, int& y) override { x = ClientX, y = ClientY; }
};

// Installs a fresh host and a draw recorder for each test, and whole ticks.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Delta = 1.0f;
    SetEffectsHost(&host);
    plat::ResetDrawState();
    plat::SetDrawRecorder(&rec);
  }
  void TearDown() override {
    plat::SetDrawRecorder(nullptr);
    plat::ResetDrawState();
    SetEffectsHost(nullptr);
    Delta = 1.0f;
  }
  template <class Fn>
  static void Ticks(int n, Fn fn) {
    for (int i = 0; i < n; ++i) fn();
  }
  TTestHost host;
  plat::TDrawRecorder rec;
};

}  // namespace fxtest
