// Feeds arbitrary bytes to the WAV and Ogg music readers and decodes what
// they accept to the end (or for a bounded number of buffers).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ogg.h"
#include "audio/wavstream.h"
#include "platform/io/stream.h"

namespace {

template <class Music>
void Drain(const std::shared_ptr<Music>& music) {
  if (!music) return;
  std::vector<uint8_t> buffer(4096);
  for (int i = 0; i < 256; ++i)
    if (music->FillBuffer(buffer.data(), static_cast<int>(buffer.size())) <= 0) break;
  music->Stop();
  (void)music->FillBuffer(buffer.data(), static_cast<int>(buffer.size()));
}

std::shared_ptr<TStream> Bytes(const uint8_t* data, size_t size) {
  return plat::CreateMemoryStream(std::vector<uint8_t>(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Drain(ambrix::TWavStream::Load(ambrix::TMusicUrl(Bytes(data, size))));
  } catch (const TStreamReadError&) {
  }
  try {
    auto ogg = ambrix::TOGGStream::Load(ambrix::TMusicUrl(Bytes(data, size)));
    Drain(ogg);
    if (ogg) ogg->Free();
  } catch (const TStreamReadError&) {
  }
  return 0;
}
