// Feeds arbitrary bytes to start-up's read of "config.ini".
#include <cstddef>
#include <cstdint>

#include "common/errors.h"
#include "storage/gameconfig.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The flag is cleared on each input, before any reading.
  ccGraphicalErrors = 0;
  fuzzsupport::WriteScratch("config.ini", data, size);
  TConfigValues values;
  // Either of these two errors is an accepted end; another exception type escapes and stops the
  // run.
  try {
    (void)ConfigIniRead(fuzzsupport::ScratchFolder(), values);
  } catch (const TRunTimeError&) {
  } catch (const TIniSaveError&) {
  }
  return 0;
}
