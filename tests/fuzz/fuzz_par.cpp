// Feeds arbitrary bytes to the particle effect reader (".par"): a good file
// is read, anything else ends in its runtime error or the stream's read error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "platform/io/stream.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ccGraphicalErrors = 0;
  const std::string path = fuzzsupport::WriteScratch("fuzz.par", data, size);
  TSprellParticleFX fx;
  try {
    fx.LoadFX(path);
  } catch (const TRunTimeError&) {
  } catch (const TStreamReadError&) {
  }
  return 0;
}
