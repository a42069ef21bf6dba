#pragma once
// An audio channel that records what the game object does with it and plays
// for as long as the test says.
#include <memory>
#include <vector>

#include "platform/sound/sound.h"

class TFakeChannel : public TChannel {
 public:
  void Stop() override {
    Stops++;
    playing = false;
  }
  void SetPaused(int paused) override {
    Paused = paused != 0;
    if (!Paused && Cued) playing = true;
    PauseCalls.push_back(paused);
  }
  void SetVolume(float volume) override { Volume = volume; }
  void SetPan(float pan) override { Pan = pan; }
  void SetRate(float rate) override { Rate = rate; }
  int Playing() override { return playing && !Paused ? 1 : 0; }
  void Cue(const std::shared_ptr<TSound>& sound) override {
    Cues++;
    Cued = true;
    Sound = sound;
    Paused = true;
    playing = false;
  }

  // Lets the sound end on its own.
  void End() { playing = false; }

  bool playing = false;
  bool Paused = false;
  bool Cued = false;
  int Stops = 0, Cues = 0;
  float Volume = -1, Pan = 0, Rate = 1;
  std::shared_ptr<TSound> Sound;
  std::vector<int> PauseCalls;
};

// A short silent sound for cueing.
std::shared_ptr<TSound> MakeTestSound();
