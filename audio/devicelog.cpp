#include "audio/devicelog.h"

std::string TSoundDeviceLog::Change(plat::TAudioDeviceChange change, int now) {
  using plat::TAudioDeviceChange;
  if (change == TAudioDeviceChange::Lost) {
    if (opened_) {
      // The device that opened went away again before it held.
      opened_ = false;
      ++failedTries_;
      return "";
    }
    if (away_) return "";
    away_ = true;
    failedTries_ = 0;
    return "The sound device went away: the game plays on without sound and tries to open one every " +
           std::to_string(plat::kAudioRetryMs / 1000) + " s";
  }
  if (change == TAudioDeviceChange::Back && !opened_) {
    opened_ = true;
    steadyMs_ = 0;
    lastPass_ = now;
  }
  return "";
}

std::string TSoundDeviceLog::Pass(int now, bool mixing) {
  if (!opened_) return "";
  if (mixing && now > lastPass_) steadyMs_ += now - lastPass_;
  lastPass_ = now;
  if (steadyMs_ < kSteadyMs) return "";
  // A device opens only after a loss, so the loss is always written.
  opened_ = false;
  away_ = false;
  std::string line = "A sound device is open again: sound is back";
  if (failedTries_ > 0) line += ", after " + std::to_string(failedTries_) + " that opened and failed again";
  failedTries_ = 0;
  return line;
}
