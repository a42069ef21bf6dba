// Feeds arbitrary bytes to the saved-game readers of the three games and to
// the layout line parser. A file the codec accepts must write back to text
// that reads to the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "table/layoutfile.h"
#include "table/savedgame_codec.h"

namespace {

template <class Read, class Write>
void RoundTrip(std::string_view bytes, Read read, Write write) {
  const auto first = read(bytes);
  if (!first.Ok) return;
  const std::string text = write(first.Value);
  const auto second = read(text);
  if (!second.Ok || write(second.Value) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip(bytes, [](std::string_view b) { return ReadKlondikeSave(b); }, WriteKlondikeSave);
  RoundTrip(bytes, [](std::string_view b) { return ReadMatchingSave(b); }, WriteMatchingSave);
  RoundTrip(bytes, [](std::string_view b) { return ReadTripeaksSave(b); }, WriteTripeaksSave);
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (const auto line = ParseLayoutLine(bytes.substr(start, end - start)))
      if (!ParseLayoutLine(FormatLayoutLine(line->X, line->Y, line->Angle))) std::abort();
    start = end + 1;
  }
  return 0;
}
