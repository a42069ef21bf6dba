// The game object's audio: the music, sound and speech switches and volumes,
// the one song loaded at a time with its fade-in and fade-out, the three
// dedicated channels (music, speech and the Esc click) and the path every
// sound effect takes. Volume settings run from 0 to 100 and reach a channel
// as setting / 100.
#include <algorithm>

#include "audio/audiostream.h"
#include "audio/channelarray.h"
#include "audio/gamechannel.h"
#include "audio/gamesound.h"
#include "common/errors.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "platform/sound/sound.h"

namespace {

int Clamp100(int v) { return std::clamp(v, 0, 100); }

// A length in ticks for a fade of ms milliseconds; the fade factor counts
// (x - counter) / x, so a length of no ticks counts as a finished fade.
float FadeFactor(float lengthTicks, float counter) {
  if (lengthTicks <= 0) return 1.0f;
  return (lengthTicks - counter) / lengthTicks;
}

// One tick of a fade: while it runs, its counter drops by this tick's Delta
// (not below 0) and the new level is applied.
template <class Apply>
void FadeTick(float& counter, Apply apply) {
  if (counter > 0) {
    counter = std::max(0.0f, counter - Delta);
    apply();
  }
}

// The music channel at the music volume times factor (0 to 1).
void SetMusicLevel(TGame& game, float factor) {
  if (game.MusicChannel)
    SetChannelVolume(*game.MusicChannel, static_cast<float>(game.GetMusicVolume()) / 100.0f * factor);
}

// A setting the player changed is written at once; the logic clock restarts
// so that the time the write took is not caught up afterwards.
void SaveSettingsChange(TGame& game) {
  game.IniUpdate(1);
  game.FixedRateLogic.Init();
}

}  // namespace

void SetChannelVolume(TChannel& channel, float volume) { channel.SetVolume(std::clamp(volume, 0.0f, 1.0f)); }

void TGame::KeepPlayingOut(std::shared_ptr<TChannel> channel) {
  std::erase_if(LooseChannels, [](const std::shared_ptr<TChannel>& c) { return !c->Playing(); });
  if (channel && channel->Playing()) LooseChannels.push_back(std::move(channel));
}

// --- Music ---------------------------------------------------------------------------

int TGame::MusicLoad(const std::string& file, int looped) {
  if (Music) {
    MusicStop();
    MusicSample = ccLoadSample(MusicPath + file, looped == 1 ? SOUND_LOOP : 0);
  }
  MusicLooped = looped;
  MusicRestart = 1;
  MusicFileName = file;
  return 0;
}

int TGame::MusicSet(const std::shared_ptr<TSound>& sound, const std::string& file, int looped) {
  if (Music) {
    MusicStop();
    MusicSample = sound;
  }
  MusicLooped = looped;
  MusicRestart = 1;
  MusicFileName = file;
  return 0;
}

int TGame::MusicStop() {
  if (Music && MusicChannel && MusicChannel->Playing()) {
    MusicChannel->Stop();
    MusicChannel = plat::AllocChannel();
  }
  MusicRestart = 1;
  return 0;
}

int TGame::MusicPlay(int fadeIn, int customVolume, int silent) {
  CustomMusicVolume = customVolume;
  if (Music && MusicChannel && MusicSample) {
    MusicFadeInCounter = fadeIn ? CalcAnimLength(static_cast<int>(MusicFadeIn - 1.0f)) : 0.0f;
    MusicChannel->Cue(MusicSample);
    MusicFadeInApply();
    if (silent) MusicChannel->SetVolume(0.0f);
    MusicChannel->SetPaused(0);
    MusicRestart = 0;
    MusicStopped = 0;
  } else if (!Music) {
    MusicRestart = 1;
  }
  MusicName = MusicFileName;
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
  return static_cast<int>(static_cast<float>(MusicVolume) * (static_cast<float>(CustomMusicVolume) / 100.0f));
}

float TGame::MusicFadeInCalc() {
  return FadeFactor(CalcAnimLength(static_cast<int>(MusicFadeIn)), MusicFadeInCounter);
}

float TGame::MusicFadeOutCalc() {
  return FadeFactor(CalcAnimLength(static_cast<int>(MusicFadeOut)), MusicFadeOutCounter);
}

int TGame::MusicFadeInApply() {
  SetMusicLevel(*this, MusicFadeIn > 0 ? MusicFadeInCalc() : 1.0f);
  return 0;
}

int TGame::MusicFadeOutApply() {
  SetMusicLevel(*this, 1.0f - (MusicFadeOut > 0 ? MusicFadeOutCalc() : 1.0f));
  return 0;
}

int TGame::MusicFadeInManage() {
  if (MusicFadeInDelay > 0) {
    MusicFadeInDelay -= Delta;
    if (MusicFadeInDelay >= 0) return 0;  // still waiting this tick
    MusicFadeInDelay = 0;
  }
  FadeTick(MusicFadeInCounter, [this] { MusicFadeInApply(); });
  return 0;
}

int TGame::MusicFadeOutManage() {
  FadeTick(MusicFadeOutCounter, [this] { MusicFadeOutApply(); });
  return 0;
}

int TGame::MusicFadeOutSet(int ms) {
  MusicFadeOut = static_cast<float>(ms);
  MusicFadeOutCounter = CalcAnimLength(ms);
  return 0;
}

int TGame::MusicSetVolume(int volume, int save) {
  MusicVolume = Clamp100(volume);
  SetMusicLevel(*this, 1.0f);
  if (save == 1) SaveSettingsChange(*this);
  return 0;
}

int TGame::MusicChangeVolume(int delta) { return MusicSetVolume(Clamp100(MusicVolume + delta), 1); }

int TGame::ToggleMusic() {
  if (Paused) return 0;
  if (Music == 1)
    MusicOff();
  else
    MusicOn();
  SaveSettingsChange(*this);
  return 0;
}

int TGame::MusicOff() {
  if (SpecialChannel) SpecialChannel->SetPaused(1);
  // No song started since the last load: nothing to pause, and music stays
  // on so that the matching MusicOn finds nothing to do.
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
    MusicLoad(MusicFileName, MusicLooped);
    if (MusicName != "none") MusicPlay(1, 0, 0);
  } else if (MusicLooped || MusicStopped == 0) {
    MusicChannel->SetPaused(0);
  }
  return 1;
}

// --- Pause fade --------------------------------------------------------------------------

float TGame::PauseFadeCalc() {
  return FadeFactor(CalcAnimLength(static_cast<int>(PauseFadeLength)), PauseFadeCounter);
}

int TGame::PauseFadeApply() {
  float a = PauseFadeLength > 0 ? PauseFadeCalc() : 1.0f;
  if (PauseFadeDirection == 0) a = 1.0f - a;
  SetMusicLevel(*this, a);
  return 0;
}

int TGame::PauseFadeManage() {
  FadeTick(PauseFadeCounter, [this] { PauseFadeApply(); });
  return 0;
}

// --- Channels and driver ------------------------------------------------------------------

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
  // The audio layer's one driver is OpenAL: asking for it opens the device.
  SoundDriver = plat::SetAudioDriver(driver) ? driver : "None";
  IniUpdate(markChanged);
  FixedRateLogic.Init();
  return 0;
}

// --- Sound effects -----------------------------------------------------------------------

namespace {

// A channel still playing is turned down to 0.1 before it gets a new sound.
void TurnDown(const std::shared_ptr<TChannel>& channel) {
  if (channel && channel->Playing()) channel->SetVolume(0.1f);
}

}  // namespace

int TGame::SoundPlay(const std::shared_ptr<TSound>& sound) {
  if (!Sound) return 0;
  std::shared_ptr<TChannel> channel = plat::AllocChannel();
  channel->Cue(sound);
  SetChannelVolume(*channel, static_cast<float>(SoundVolume) / 100.0f);
  channel->SetPaused(0);
  KeepPlayingOut(std::move(channel));
  return 0;
}

int TGame::SoundPlaySameChannel(std::shared_ptr<TChannel>& channel, const std::shared_ptr<TSound>& sound) {
  if (!Sound) return 0;
  if (!channel) channel = plat::AllocChannel();
  TurnDown(channel);
  channel->Cue(sound);
  SetChannelVolume(*channel, static_cast<float>(SoundVolume) / 100.0f);
  channel->SetPaused(0);
  return 0;
}

int TGame::SoundPlayReturnChannel(std::shared_ptr<TChannel>& channel, const std::shared_ptr<TSound>& sound,
                                  float rate) {
  if (!Sound) return 0;
  TurnDown(channel);
  KeepPlayingOut(std::move(channel));  // the old sound plays out at 0.1
  channel = plat::AllocChannel();
  channel->Cue(sound);
  SetChannelVolume(*channel, static_cast<float>(SoundVolume) / 100.0f);
  channel->SetRate(rate);
  channel->SetPaused(0);
  return 0;
}

int TGame::GameSoundPlay(std::shared_ptr<TChannel>& channel, const TGameSound* gameSound, float pan) {
  if (!Sound) return 0;
  TurnDown(channel);
  if (!channel || !gameSound) return 0;  // no channel given: nothing is heard
  channel->Cue(gameSound->sound);
  float volume = static_cast<float>(SoundVolume) / 100.0f * gameSound->volume;
  if (Fading()) volume *= GameFade.Ratio;  // effects during a fade are as faint as the picture
  SetChannelVolume(*channel, volume);
  channel->SetPan(pan);
  channel->SetRate(gameSound->pitch);
  channel->SetPaused(0);
  return 0;
}

int TGame::SoundSetVolume(int volume, int save) {
  SoundVolume = Clamp100(volume);
  if (save == 1) SaveSettingsChange(*this);
  return 0;
}

int TGame::SoundChangeVolume(int delta) { return SoundSetVolume(Clamp100(SoundVolume + delta), 1); }

int TGame::ToggleSound() {
  Sound = Sound ? 0 : 1;
  SaveSettingsChange(*this);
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

// --- Speech ----------------------------------------------------------------------------------

int TGame::SpeechStop() {
  if (Speech && SpeechChannel && SpeechChannel->Playing()) {
    SpeechChannel->Stop();
    SpeechChannel = plat::AllocChannel();
  }
  return 0;
}

int TGame::SpeechPlay(const TGameSound* gameSound, int force) {
  if (!Speech || !SpeechChannel || !gameSound) return 0;
  if (SpeechChannel->Playing() && force == 0) return 0;  // speech is not interrupted
  SpeechChannel->Cue(gameSound->sound);
  SetChannelVolume(*SpeechChannel, static_cast<float>(SpeechVolume) / 100.0f);
  SpeechChannel->SetPaused(0);
  SpeechStopped = 0;
  return 0;
}

int TGame::SpeechSetVolume(int volume, int save) {
  SpeechVolume = Clamp100(volume);
  if (SpeechChannel) SetChannelVolume(*SpeechChannel, static_cast<float>(SpeechVolume) / 100.0f);
  if (save == 1) SaveSettingsChange(*this);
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

// --- Esc click -------------------------------------------------------------------------------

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
  for (auto& channel : LooseChannels) channel->Stop();
  LooseChannels.clear();
  return ChannelsKill();
}

// --- Streamed music of the game's own type --------------------------------------------------

int TQuillmereGame::MusicStreamLoad(const std::string& file, int looped) {
  if (Music) {
    MusicStop();
    std::shared_ptr<TChannel> stream = ambrix::CreateAudioStream(ambrix::TMusicUrl(MusicPath + file), looped, 1);
    // A file that cannot be streamed leaves a silent channel, never none.
    MusicChannel = stream ? std::shared_ptr<TChannel>(std::move(stream)) : plat::AllocChannel();
  }
  MusicRestart = 1;
  MusicFileName = file;
  return 0;
}

int TQuillmereGame::MusicStreamPlay() {
  if (Music && MusicChannel) {
    SetChannelVolume(*MusicChannel, static_cast<float>(MusicVolume) / 100.0f);
    MusicChannel->SetPaused(0);
    MusicRestart = 0;
    MusicStopped = 0;
  } else if (!Music) {
    MusicRestart = 1;
  }
  MusicName = MusicFileName;
  return 0;
}

int TQuillmereGame::MusicStreamStop() {
  if (Music && MusicChannel) {
    MusicChannel->Stop();
    MusicChannel = plat::AllocChannel();
  }
  MusicRestart = 1;
  return 0;
}

int TQuillmereGame::SoundStop() {
  if (!Channels) return 0;
  for (auto& entry : Channels->Items) {
    if (!entry) continue;
    if (entry->Channel) entry->Channel->Stop();
    entry->Channel = plat::AllocChannel();
  }
  return 0;
}
