#pragma once
// Internal to the audio layer: the one OpenAL device and context. Objects
// made on a device remember its generation and stop touching OpenAL once
// that device is closed, so nothing outlives its context.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

namespace plat::audio {

struct TDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string driver = "None";
  unsigned generation = 1;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device
};

TDevice& Device();
// True while the device of this generation is open.
bool Alive(unsigned generation);
// The generation of the open device, 0 when none is open.
unsigned Current();

}  // namespace plat::audio
