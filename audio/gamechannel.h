#pragma once
// One channel of the effect pool.
#include <memory>
#include <string>

class TChannel;

class TGameChannel {
 public:
  std::shared_ptr<TChannel> Channel;
  std::string name;
  int Reserved = 0;          // 1 keeps the channel out of the free-channel search
  int PlayWhenFinished = 1;  // 0 lets a new sound cut the one playing
  float OriginalVolume = 1.0f;  // the caller's volume, before balancing

  // A channel with a fresh audio channel of the active driver.
  static std::shared_ptr<TGameChannel> Create();
  void Kill();
};
