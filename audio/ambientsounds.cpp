/*
 * Plays occasional random sounds from a fixed set of slots. AddSound and Fill take up the slots,
 * Init sets the period and the chance, and Manage counts the period down tick by tick and rolls
 * for a sound at its end.
 */
#include "audio/ambientsounds.h"

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/gamelink.h"
#include "platform/io/random.h"

void TAmbientSounds::AddSound(std::shared_ptr<TGameSound> sound) {
  if (TotalSounds >= MAX_SOUNDS) return;
  Sounds[static_cast<size_t>(TotalSounds++)] = std::move(sound);
}

void TAmbientSounds::Fill(const std::string& prefix, int count, const std::string& ext) {
  for (int i = 0; i < count; ++i) AddSound(TGameSound::Create(prefix + std::to_string(i) + ext, 0));
}

void TAmbientSounds::Init(int periodMs, int chance) {
  SoundCounterMax = static_cast<int>(CalcAnimLength(static_cast<float>(periodMs)));
  SoundCounter = static_cast<float>(SoundCounterMax);
  Chance = chance;
}

void TAmbientSounds::Manage() {
  SoundCounter -= Delta;
  if (SoundCounter > 0.0f) return;
  // Adding the period keeps the overshoot: with a period of 60, a counter at -0.5 becomes 59.5, so
  // rounding does not build up.
  SoundCounter += static_cast<float>(SoundCounterMax);
  int r = plat::Rand(1, 100);
  // With Chance 25, rolls 1 to 25 play; 0 never plays and 100 always does.
  if (r > Chance || TotalSounds == 0) return;
  int i = plat::Rand(0, TotalSounds - 1);
  if (TChannelArray* pool = AudioHost().Channels())
    pool->PlayGameSound(Sounds[static_cast<size_t>(i)], nullptr, 1.0f, 0.0f);
}

void TAmbientSounds::Kill() {
  for (int i = 0; i < TotalSounds; ++i) Sounds[static_cast<size_t>(i)].reset();
}
