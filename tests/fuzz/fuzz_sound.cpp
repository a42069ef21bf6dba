// Feeds arbitrary bytes to the sound-effect loader: the WAV parser, the
// decode into an audio sample, and the load of a playable sound (silent
// without a device).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  plat::TWavData wav;
  if (plat::ParseWav(bytes, wav) && (wav.Channels < 1 || wav.Channels > 2 || (wav.Bits != 8 && wav.Bits != 16)))
    __builtin_trap();
  if (auto sample = plat::LoadAudioSample(bytes)) {
    const int frameBytes = sample->Channels() * sample->Bits() / 8;
    if (sample->Length < 1 || static_cast<size_t>(sample->Length) * frameBytes > sample->Samples.size())
      __builtin_trap();
  }
  (void)plat::LoadSound(bytes);
  return 0;
}
