#pragma once
// Audio streams: a channel that plays a music source by keeping a queue of
// buffers filled from it. The buffers are refilled on the ticks of one
// 120-per-second timer, which reach every stream through an event hook.
#include <functional>
#include <memory>
#include <vector>

#include "audio/music.h"
#include "platform/io/stream.h"
#include "platform/sound/sound.h"

namespace plat {
class TStreamVoice;
class TTimer;
}  // namespace plat

namespace ambrix {

class TAudioStream : public TChannel {
 public:
  TAudioStream();  // registers the stream's event hook
  ~TAudioStream() override;
  TAudioStream(const TAudioStream&) = delete;
  TAudioStream& operator=(const TAudioStream&) = delete;

  std::shared_ptr<TMusic> Music;
  int writepos = 0;
  int paused = 0;
  int samplerate = 44100;  // every buffer is handed over at this rate
  int KeepMusic = 0;       // 1: the caller's source, not freed when the stream stops

  static plat::TTimer* Timer;  // the shared refill timer (made by audiostream_audiostream)
  static std::function<void()> _onEnd;

  // A stream of the active driver playing the source found for url (or the
  // given source); null when no source can be loaded.
  static std::shared_ptr<TAudioStream> Create(const TMusicUrl& url, int loop, int paused);
  static std::shared_ptr<TAudioStream> Create(const std::shared_ptr<TMusic>& music, int loop, int paused);
  // Passes the timer's ticks on to Update.
  void eventhook(int id, plat::TTimer& source);
  // One refill pass.
  virtual void Update() {}

 protected:
  void RemoveHook();

 private:
  int hook_ = 0;
};

class TOpenALAudioStream : public TAudioStream {
 public:
  static constexpr int _buffersize = 8192;
  int _buffercount = 16;

  // Fills the queue from music (stopping at the end of a source that does not
  // loop) and leaves it paused or waiting for its first tick.
  static std::shared_ptr<TOpenALAudioStream> Build(const std::shared_ptr<TMusic>& music, int paused);
  ~TOpenALAudioStream() override;

  void FillBuffer(int buffer);
  void Stop() override;
  void SetPaused(int p) override;
  void SetVolume(float v) override;
  void SetPan(float pan) override;
  void SetDepth(float depth) override;
  void SetRate(float r) override;
  int Playing() override;
  void Update() override;
  std::string Driver() const override { return "OpenAL"; }

  bool Stopped() const { return !voice_; }

 private:
  std::unique_ptr<plat::TStreamVoice> voice_;  // the buffers and the source
  bool refilledWhilePaused_ = false;
  TBank _bufferbank{_buffersize};
};

// The stream of the silent driver: it holds its source and never sounds.
class TFreeAudioAudioStream : public TAudioStream {};

std::shared_ptr<TAudioStream> CreateAudioStream(const TMusicUrl& url, int loop, int paused);
std::shared_ptr<TAudioStream> CreateAudioStream(const std::shared_ptr<TMusic>& music, int loop, int paused);

// Module start-up: registers the WAV loader and starts the refill timer; runs once.
void audiostream_audiostream();

}  // namespace ambrix
