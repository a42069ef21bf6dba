// Feeds arbitrary bytes to the bitmap font's ".fnt" descriptor reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/bitmapfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitmapFont font;
  font.ReadDescriptor(std::vector<uint8_t>(data, data + size), 0);
  font.ReadDescriptor(std::vector<uint8_t>(data, data + size), -3);
  return 0;
}
