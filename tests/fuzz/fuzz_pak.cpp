// Feeds arbitrary bytes to the pak reader: it must either read the file or
// raise one of its errors, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/pakfile.h"
#include "platform/io/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = plat::CreateMemoryStream(std::vector<uint8_t>(data, data + size));
  TPakFile pak;
  try {
    pak.ReadFromStream(*stream);
    for (const auto& item : pak.Items) {
      // Touch every byte and the text decoders.
      volatile uint8_t sum = 0;
      for (uint8_t b : item->Data.Data) sum = sum + b;
      (void)item->GetText();
    }
  } catch (const TPakFileError&) {
  } catch (const TStreamReadError&) {
  }
  return 0;
}
