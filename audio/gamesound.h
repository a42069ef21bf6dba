#pragma once
// A loaded sample with its upper-case name, playback rate and volume: what
// every sound-playing part of the game holds and hands to the channel pool.
#include "common/stringhelpers.h"
#include <memory>
#include <string>

class TChannel;
class TSound;

class TGameSound {
 public:
  std::string name;
  std::shared_ptr<TSound> sound;
  float pitch = 1.0f;
  float volume = 1.0f;

  // A new sound loaded from path (fatal when it cannot be loaded).
  static std::shared_ptr<TGameSound> Create(const std::string& path, int flags);
  // name = the file name without folder and extension, upper-cased; pitch and volume stay.
  int Load(const std::string& path, int flags);
  // Starts the sound on the channel through the game object.
  int PlayInChannel(const std::shared_ptr<TChannel>& channel, float pan);
};

// Helpers shared by the sound code.
// "a/b/c.d.wav" -> "c.d"; "a/b/c" -> "c".
std::string FileNameWithoutExt(const std::string& path);
