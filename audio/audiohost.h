#pragma once
// What the sound code needs from the game object, without including the
// program core: the sound switch and volume, the screen fade, the channel
// pool and the fatal-error report. The core installs its own host at start-up
// (SetAudioHost); until then, and in headless tests, a plain default serves.
#include <memory>
#include <string>

class TChannel;
class TChannelArray;
class TGameChannel;
class TGameSound;
class TSound;

class TAudioHost {
 public:
  virtual ~TAudioHost() = default;

  // Game.Sound: 1 while sound effects are on.
  virtual int Sound() { return SoundOn; }
  // Game.SoundVolume, 0 to 100.
  virtual int SoundVolume() { return Volume; }
  // Game.GetMusicVolume() and Game.SpeechVolume, 0 to 100.
  virtual int MusicVolume() { return 100; }
  virtual int SpeechVolume() { return 100; }
  // Game.SpeechChannel, or null; Game.SpeechStop().
  virtual std::shared_ptr<TChannel> SpeechChannel() { return nullptr; }
  virtual void SpeechStop() {}
  // Channels()->StopGameChannel(channel), when there is a pool.
  virtual void StopGameChannel(const std::shared_ptr<TGameChannel>& channel);
  // Game.GameFade.Ratio while a screen fade runs, else 1.
  virtual float FadeRatio() { return 1.0f; }
  // Game.Channels: the effect pool, or null before it is made and after it is killed.
  virtual TChannelArray* Channels() { return Pool.get(); }
  // Stops the program with the message (ccRunTimeError: the top-level handler logs it).
  [[noreturn]] virtual void RunTimeError(const std::string& message);
  // A modal notice to the player (the system alert).
  virtual void Notice(const std::string& text);
  // Loads a sample for a named sound (ccLoadSample): fatal with "Error loading sample " + path.
  virtual std::shared_ptr<TSound> LoadSample(const std::string& path, int flags);

  // Game.GameSoundPlay: starts a named sound on an audio channel. Does nothing
  // while effects are off or without a channel; a channel still playing is
  // turned down to 0.1 first.
  virtual int GameSoundPlay(const std::shared_ptr<TChannel>& channel, TGameSound& sound, float pan);
  // A sound on a free channel of the effect pool, centred at full volume;
  // nothing while there is no pool (a flasher's blink).
  virtual void PlayPoolSound(const std::shared_ptr<TGameSound>& sound);

  // Values of the default host (tests set them).
  int SoundOn = 1;
  int Volume = 100;
  std::shared_ptr<TChannelArray> Pool;
};

// The host in use; the default one until SetAudioHost.
TAudioHost& AudioHost();
// Installs a host the caller keeps alive; nullptr restores the default.
void SetAudioHost(TAudioHost* host);
