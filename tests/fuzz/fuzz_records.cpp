// Feeds arbitrary bytes to the completion-record reader (read, then written
// back whole) and marks a level in what it read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/levelrecords.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteScratch("fuzzms.ini", data, size);
  const std::string base = fuzzsupport::ScratchFolder() + "fuzzms";
  TIniFile record;
  (void)qmCreateCompletedIniFileObject(base, record);
  (void)qmIsLevelCompleted(record, "001");
  fuzzsupport::WriteScratch("fuzzms.ini", data, size);
  (void)qmAddLevelAsCompleted(base, "levels/007.layout", "1");
  return 0;
}
