#pragma once
// Internal to the audio layer: the one OpenAL device and context. Objects
// made on a device remember its generation and stop touching OpenAL once
// that device is closed, so nothing outlives its context. A device that went
// away and the one opened in its place share a session: channels of that
// session take sources on the new device; a close asked for ends the session.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>
#include <vector>

namespace plat::audio {

struct TDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string driver = "None";
  unsigned generation = 1;
  unsigned session = 1;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device
  // A playing device that can pause its mixer (not a loopback one): it rests
  // while none of its sources has played for a while.
  LPALCDEVICEPAUSESOFT pause = nullptr;
  LPALCDEVICERESUMESOFT resume = nullptr;
  bool resting = false;
  bool silentSeen = false;  // silentSince holds when silence was first seen
  int silentSince = 0;
  std::vector<ALuint> sources;  // every source made on the device
  bool canDisconnect = false;   // the device tells when it went away (ALC_EXT_disconnect)
  bool lost = false;            // it did: another is tried every kAudioRetryMs
  int lastTry = 0;              // MilliSecs of the loss or of the last try
};

TDevice& Device();
// True while the device of this generation is open.
bool Alive(unsigned generation);
// The generation of the open device, 0 when none is open.
unsigned Current();

// Sources made and deleted on the open device, for the rest check.
void AddSource(ALuint source);
void RemoveSource(ALuint source);
// Starts a source playing, waking the device first when it rests.
void Play(ALuint source);

}  // namespace plat::audio
