#pragma once
// What the game writes to its log about the sound device. A device that goes
// away is written once; one that opens again is written once it has held,
// that is, mixed for kSteadyMs without going away again. A device that keeps
// failing (it opens, then fails on its first writes, try after try) thus
// writes one line, however long it goes on, and the line of its return counts
// the tries that failed before it held.
#include <string>

#include "platform/sound/sound.h"

class TSoundDeviceLog {
 public:
  // How long a device that opened again has to mix without failing, by the
  // millisecond clock, before it counts as back.
  static constexpr int kSteadyMs = 10000;

  // A change the device reported at `now`: the line to log, "" for none.
  std::string Change(plat::TAudioDeviceChange change, int now);
  // Once a pass of the frame loop, `mixing` when the device's mixer runs
  // (it rests while nothing plays): the line to log, "" for none.
  std::string Pass(int now, bool mixing);

 private:
  bool away_ = false;     // a loss was written and no return yet
  bool opened_ = false;   // a device opened since, not yet held
  int steadyMs_ = 0;      // how long that device has mixed
  int lastPass_ = 0;
  int failedTries_ = 0;   // devices that opened and went away again since the loss
};
