// Feeds arbitrary bytes, as the reply of an HTTP radio ("ice") server, to the
// reader of its header and the Ogg decoder that takes the rest, with no size
// known and no seeking, as from a connection; decodes what is accepted for a
// bounded number of buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ogg.h"
#include "platform/io/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto ogg = ambrix::TOGGStream::FromIceReply(plat::CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    if (!ogg) return 0;
    std::vector<uint8_t> buffer(4096);
    for (int i = 0; i < 256; ++i)
      if (ogg->FillBuffer(buffer.data(), static_cast<int>(buffer.size())) <= 0) break;
    ogg->Stop();
    ogg->Free();
  } catch (const TStreamReadError&) {
  }
  return 0;
}
