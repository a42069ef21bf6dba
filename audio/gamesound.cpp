/*
 * Loads samples and names them after their file, leaving both loading and playing to the audio
 * host.
 */
#include "audio/gamesound.h"

#include <cctype>

#include "audio/audiohost.h"
#include "common/stringhelpers.h"

std::string FileNameWithoutExt(const std::string& path) {
  // The folder is cut off first, so a dot in a folder name is not taken for the extension: "a.b/c"
  // gives "c".
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::shared_ptr<TGameSound> TGameSound::Create(const std::string& path, int flags) {
  auto sound = std::make_shared<TGameSound>();
  sound->Load(path, flags);
  return sound;
}

int TGameSound::Load(const std::string& path, int flags) {
  name = ccUpper(FileNameWithoutExt(path));
  sound = AudioHost().LoadSample(path, flags);
  return 0;
}

int TGameSound::PlayInChannel(const std::shared_ptr<TChannel>& channel, float pan) {
  return AudioHost().GameSoundPlay(channel, *this, pan);
}
