// Feeds arbitrary bytes to the high-score readers: the games' ".hsdat" tables
// and the framework's table with a level column, from bytes and from a file.
// Whatever is read writes back to bytes that read to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/highscorelist.h"
#include "storage/solitairehighscorelist.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

template <class List>
void RoundTrip(const std::string& bytes) {
  List list;
  list.Decode(bytes);
  const std::string text = list.Encode();
  List back;
  if (!back.Decode(text) || back.Encode() != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<TSolitaireHighScoreList>(bytes);
  RoundTrip<THighScoreList>(bytes);

  TSolitaireHighScoreList table;
  table.filepath = fuzzsupport::WriteScratch("fuzz.hsdat", data, size);
  (void)table.Load();
  if (table.Entries.size() > 0) (void)table.GetPosition(table.Entries.front().score);
  (void)table.Insert("Fuzz", 1000);
  return 0;
}
