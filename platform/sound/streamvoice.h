#pragma once
// A voice that plays a queue of buffers of 16-bit stereo samples, for music
// that is decoded while it plays. Buffers are named by their index.
#include <cstddef>
#include <memory>
#include <vector>

namespace plat {

class TStreamVoice {
 public:
  // A voice with that many buffers; nullptr without an OpenAL device.
  static std::unique_ptr<TStreamVoice> Create(int buffers);
  ~TStreamVoice();
  TStreamVoice(const TStreamVoice&) = delete;
  TStreamVoice& operator=(const TStreamVoice&) = delete;

  int BufferCount() const { return static_cast<int>(buffers_.size()); }
  // Loads bytes of 16-bit stereo samples at the rate into a buffer that is not queued.
  void Fill(int buffer, const void* data, size_t bytes, int rate = 44100);
  void Queue(const std::vector<int>& buffers);
  // Buffers queued and not yet taken back, and those of them already played.
  int Queued() const;
  int Processed() const;
  // Takes back the oldest played buffer; -1 when none has been played.
  int Unqueue();
  void Play();
  // Stops at once; every queued buffer then counts as played.
  void Stop();
  bool Playing() const;
  void SetGain(float gain);
  void SetPitch(float pitch);
  void SetPosition(float x, float y, float z);

 private:
  TStreamVoice() = default;
  bool Alive() const;
  unsigned source_ = 0;
  std::vector<unsigned> buffers_;
  unsigned generation_ = 0;
};

}  // namespace plat
