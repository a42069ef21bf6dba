#pragma once
// The song the device-loss tests play: it rises in pitch as it goes, so what
// is heard of it says how far into it the device got.
#include <memory>

#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"

namespace audiotest {

struct TChirpSong {
  std::shared_ptr<TSound> Sound;  // null when it could not be loaded
  std::shared_ptr<TChannel> Channel;
};

// Twenty seconds of the rising tone (stereo, 44.1 kHz), streamed as the game
// streams its music and playing from its start on a channel of its own.
inline TChirpSong PlayChirpSong() {
  TChirpSong song;
  song.Sound = plat::LoadSound(WriteTemp("chirp.ogg", MakeChirpOgg(2, 44100, 20)), SOUND_STREAM);
  if (!song.Sound) return song;
  song.Channel = plat::AllocChannel();
  song.Channel->Cue(song.Sound);
  song.Channel->SetPaused(0);
  return song;
}

}  // namespace audiotest
