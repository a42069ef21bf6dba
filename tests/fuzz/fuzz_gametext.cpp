// Feeds arbitrary bytes to the text table's reader and looks every key up.
// A fault in the file is the reader's own runtime error, nothing worse.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "ui/gametext.h"

namespace {

class TFuzzText : public TGameText {
 public:
  using TGameText::ReadBytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ccGraphicalErrors = 0;
  TFuzzText text;
  try {
    text.ReadBytes(std::vector<uint8_t>(data, data + size));
  } catch (const TRunTimeError&) {
    return 0;
  }
  for (const auto& [key, lines] : text.Items) {
    volatile size_t total = text.FindString(key).size() + text.Find(key).size();
    (void)total;
  }
  return 0;
}
