// The game object's audio settings and its three channels (music, speech and
// the Esc click) over the audio layer. The music playback itself (loading,
// playing and fading songs) is still to come: music here is only switched
// off and on around pause and suspend.
#include <algorithm>

#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "core/game.h"
#include "platform/sound/sound.h"

namespace {
int Clamp100(int v) { return std::clamp(v, 0, 100); }
}  // namespace

void SetChannelVolume(TChannel& channel, float volume) { channel.SetVolume(std::clamp(volume, 0.0f, 1.0f)); }

int TGame::MusicStop() {
  if (Music && MusicChannel && MusicChannel->Playing()) {
    MusicChannel->Stop();
    MusicChannel = plat::AllocChannel();
  }
  MusicRestart = 1;
  return 0;
}

int TGame::MusicNone() {
  MusicFileName = "none";
  MusicName = "none";
  MusicRestart = 1;
  return 0;
}

int TGame::GetMusicVolume() {
  if (CustomMusicVolume == 0) return MusicVolume;
  return static_cast<int>(MusicVolume * (CustomMusicVolume / 100.0f));
}

int TGame::MusicSetVolume(int volume, int save) {
  MusicVolume = Clamp100(volume);
  if (MusicChannel) SetChannelVolume(*MusicChannel, GetMusicVolume() / 100.0f);
  if (save == 1) {
    IniUpdate(1);
    FixedRateLogic.Init();
  }
  return 0;
}

int TGame::MusicChangeVolume(int delta) { return MusicSetVolume(Clamp100(MusicVolume + delta), 1); }

int TGame::ToggleMusic() {
  if (Paused) return 0;
  if (Music == 1)
    MusicOff();
  else
    MusicOn();
  IniUpdate(1);
  FixedRateLogic.Init();
  return 0;
}

int TGame::MusicOff() {
  if (SpecialChannel) SpecialChannel->SetPaused(1);
  if (MusicRestart) return 0;
  Music = 0;
  if (MusicChannel) MusicChannel->SetPaused(1);
  MusicRestart = 0;
  return 1;
}

int TGame::MusicOn() {
  if (SpecialChannel) SpecialChannel->SetPaused(0);
  if (Music == 1) return 0;
  Music = 1;
  if (MusicRestart == 1 || !MusicChannel) {
    MusicRestart = 1;  // STAND-IN: reloading and restarting the song comes with the music playback
  } else if (MusicLooped || MusicStopped == 0) {
    MusicChannel->SetPaused(0);
  }
  return 1;
}

int TGame::ChannelsCreate(int count) {
  Channels = TChannelArray::Create(count);
  Channels->MaxVol = static_cast<float>(count);
  return 0;
}

int TGame::ChannelsKill() {
  if (Channels) {
    Channels->Kill();
    Channels.reset();
  }
  return 0;
}

int TGame::ChangeSoundDriver(const std::string& driver, int markChanged) {
  SoundDriver = plat::SetAudioDriver(driver) ? driver : "None";
  IniUpdate(markChanged);
  FixedRateLogic.Init();
  return 0;
}

int TGame::SoundSetVolume(int volume, int save) {
  SoundVolume = Clamp100(volume);
  if (save == 1) {
    IniUpdate(1);
    FixedRateLogic.Init();
  }
  return 0;
}

int TGame::SoundChangeVolume(int delta) { return SoundSetVolume(Clamp100(SoundVolume + delta), 1); }

int TGame::ToggleSound() {
  Sound = Sound ? 0 : 1;
  IniUpdate(1);
  FixedRateLogic.Init();
  return 0;
}

int TGame::SoundOff() {
  Sound = 0;
  return 0;
}

int TGame::SoundOn() {
  Sound = 1;
  return 0;
}

int TGame::SpeechStop() {
  if (Speech && SpeechChannel && SpeechChannel->Playing()) {
    SpeechChannel->Stop();
    SpeechChannel = plat::AllocChannel();
  }
  return 0;
}

int TGame::SpeechSetVolume(int volume, int save) {
  SpeechVolume = Clamp100(volume);
  if (SpeechChannel) SetChannelVolume(*SpeechChannel, SpeechVolume / 100.0f);
  if (save == 1) {
    IniUpdate(1);
    FixedRateLogic.Init();
  }
  return 0;
}

int TGame::SpeechChangeVolume(int delta) { return SpeechSetVolume(Clamp100(SpeechVolume + delta), 1); }

int TGame::SpeechOff() {
  Speech = 0;
  if (SpeechChannel) SpeechChannel->SetPaused(1);
  return 1;
}

int TGame::SpeechOn() {
  if (Speech == 1) return 0;
  Speech = 1;
  if (SpeechChannel && SpeechStopped == 0) SpeechChannel->SetPaused(0);
  return 1;
}

int TGame::StopChannels() {
  if (MusicChannel) MusicChannel->Stop();
  MusicChannel = plat::AllocChannel();
  if (SpeechChannel) SpeechChannel->Stop();
  SpeechChannel = plat::AllocChannel();
  return 0;
}

int TGame::SetEscapeSound(const std::string& name) {
  EscapeSound = TGameSound::Create(SoundPath + name + ".wav", 0);
  return 0;
}

int TGame::EscapeSoundPlay() {
  if (EscapeSound) EscapeSound->PlayInChannel(EscapeChannel, 0);
  return 0;
}

int TGame::Kill() {
  for (auto* channel : {&MusicChannel, &SpeechChannel, &EscapeChannel}) {
    if (*channel) (*channel)->Stop();
    channel->reset();
  }
  return ChannelsKill();
}
