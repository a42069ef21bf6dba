#pragma once
// A PCM WAV file played straight from the file: its sample bytes are copied
// into the buffers unconverted.
#include <memory>

#include "audio/music.h"

namespace ambrix {

class TWavStream : public TMusic {
 public:
  std::shared_ptr<TStream> stream;
  int samples = 0;
  int size = 0;
  int loopseek = 0;  // file position of the first sample byte

  // Parses the header and leaves the file at the first sample byte. Null for
  // anything but PCM 8/16-bit mono/stereo with "fmt " first. A chunk running
  // past the end of the file raises the stream read error.
  static std::shared_ptr<TWavStream> Load(const TMusicUrl& url);
  int FillBuffer(uint8_t* buffer, int bytes) override;
  // Rewinds to the first sample byte.
  void Stop();
};

std::shared_ptr<TMusic> Ambrix_Loader_wav(const TMusicUrl& url);

}  // namespace ambrix
