#pragma once
// The pool of channels every sound effect plays on. A new sound takes the
// next channel whose sound has finished, round the pool in order, and all
// channels are rescaled so that the playing ones add up to at most MaxVol.
#include <list>
#include <memory>

#include "audio/gamechannel.h"

class TGameSound;

class TChannelArray {
 public:
  std::list<std::shared_ptr<TGameChannel>> Items;  // pool order
  float MaxVol = 1.5f;
  std::shared_ptr<TGameChannel> Current;  // handed out last; the search starts after it

  static std::shared_ptr<TChannelArray> Create(int n);

  // The balancing factor for the sounds playing plus extra, applied to every channel.
  float BalanceVolumes(int extra);
  // The i-th channel from 1 (below 1: the first); null past the end.
  std::shared_ptr<TGameChannel> ChannelByIndex(int i) const;
  int CountPlaying() const;
  // The next free channel after Current, made Current; null when none is free.
  std::shared_ptr<TGameChannel> GetChannel();
  // Stops and removes every channel.
  void Kill();
  void Manage();
  // Plays the sound on channel, or on the next free one when channel is
  // null; returns the channel, or null when none was free.
  std::shared_ptr<TGameChannel> PlayGameSound(const std::shared_ptr<TGameSound>& sound,
                                              std::shared_ptr<TGameChannel> channel, float volume, float pan);
  // Every channel's volume = OriginalVolume x factor x sound volume / 100.
  void SetVolume(float factor);
  // Takes the channel out, stops it, appends a fresh one and makes that Current.
  void StopGameChannel(const std::shared_ptr<TGameChannel>& channel);

  int Count() const { return static_cast<int>(Items.size()); }
};
