#pragma once
// Plays a random one of its sounds, with a given chance, once per period.
#include <array>
#include <memory>
#include <string>

class TGameSound;

class TAmbientSounds {
 public:
  static constexpr int MAX_SOUNDS = 20;

  int Chance = 0;             // percent
  float SoundCounter = 0.0f;  // ticks left of the period
  int SoundCounterMax = 0;    // period in ticks
  std::array<std::shared_ptr<TGameSound>, MAX_SOUNDS> Sounds;
  int TotalSounds = 0;

  // Adds a sound; beyond MAX_SOUNDS the sound is refused.
  void AddSound(std::shared_ptr<TGameSound> sound);
  // Loads prefix + 0 + ext ... prefix + (count - 1) + ext.
  void Fill(const std::string& prefix, int count, const std::string& ext);
  void Init(int periodMs, int chance);
  // Once per logic tick; with no sound added nothing plays.
  void Manage();
  void Kill();
};
