#pragma once
// Ogg Vorbis decoding over a game stream: signed 16-bit little-endian
// interleaved samples, a buffer at a time.
#include <cstddef>
#include <cstdint>
#include <memory>

class TStream;

namespace plat {

class TOggDecoder {
 public:
  // Starts a decoder reading the stream from its current position. With
  // seekable false the stream is only read forward (network streams) and the
  // total length is unknown. nullptr when the data is not Ogg Vorbis.
  // The stream must outlive the decoder; the decoder never closes it.
  static std::unique_ptr<TOggDecoder> Open(TStream& stream, bool seekable = true);
  ~TOggDecoder();
  TOggDecoder(const TOggDecoder&) = delete;
  TOggDecoder& operator=(const TOggDecoder&) = delete;

  int64_t TotalFrames() const { return total_; }  // 0 when unknown
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }

  // Decodes up to bytes into buf and returns the bytes written. Fewer than
  // asked means the data ended or was damaged (then Failed() is true).
  size_t Read(void* buf, size_t bytes);
  bool Failed() const { return failed_; }
  // Moves to the frame (counted from the start of the data), so that the next
  // Read starts there; false when the stream cannot seek or the data is damaged.
  bool Seek(int64_t frame);

 private:
  TOggDecoder();
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
  int64_t total_ = 0;
  int channels_ = 0, rate_ = 0;
  bool failed_ = false;
};

}  // namespace plat
