/*
 * Gives the sound code its default link to the rest of the program: callers go through
 * AudioHost(), which returns the installed host or else a built-in fallback. The helpers here read
 * switches, volumes and the pool through virtual calls, so an installed host changes their results
 * without replacing them.
 */
#include "audio/audiohost.h"

#include <stdexcept>

#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/appname.h"
#include "common/errors.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"

namespace {
TAudioHost* installed = nullptr;
}

TAudioHost& AudioHost() {
  static TAudioHost fallback;
  return installed ? *installed : fallback;
}

void SetAudioHost(TAudioHost* host) { installed = host; }

void TAudioHost::RunTimeError(const std::string& message) { ccFatalError(message); }

void TAudioHost::Notice(const std::string& text) { plat::Alert(kAppName, text); }

std::shared_ptr<TSound> TAudioHost::LoadSample(const std::string& path, int flags) {
  return ccLoadSample(path, flags);
}

int TAudioHost::GameSoundPlay(const std::shared_ptr<TChannel>& channel, TGameSound& sound, float pan) {
  if (!Sound() || !channel) return 0;
  if (channel->Playing()) channel->SetVolume(0.1f);
  channel->Cue(sound.sound);
  // The factors multiply: volume 50, a sound at 0.8 and a fade at 0.5 give 0.2.
  channel->SetVolume(static_cast<float>(SoundVolume()) / 100.0f * sound.volume * FadeRatio());
  channel->SetPan(pan);
  channel->SetRate(sound.pitch);
  // Unpaused last, once volume, pan and rate are those of the new sound.
  channel->SetPaused(0);
  return 0;
}

void TAudioHost::StopGameChannel(const std::shared_ptr<TGameChannel>& channel) {
  if (TChannelArray* pool = Channels()) pool->StopGameChannel(channel);
}

void TAudioHost::PlayPoolSound(const std::shared_ptr<TGameSound>& sound) {
  if (TChannelArray* pool = Channels()) pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
}
