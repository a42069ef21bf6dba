/*
 * Loads a whole file into a shared buffer; the size limit is checked only after reading.
 */
#include "platform/io/decodeahead.h"

#include "platform/io/stream.h"

namespace plat {

TDecodeBytes ReadFileBytes(const std::string& path, size_t maxBytes) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!LoadFileBytes(path, *bytes) || bytes->size() > maxBytes) return nullptr;
  return bytes;
}

}  // namespace plat
