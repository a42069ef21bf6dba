/*
 * Files sounds under upper-case keys, so lookups ignore case: Load stores each sound under its own
 * name and Find upper-cases what it is asked for.
 */
#include "audio/soundbank.h"

#include "audio/audiohost.h"
#include "common/stringhelpers.h"

// The common code's switch: 1, a name missing from a bank is fatal.
extern int ShowErrors;

int TSoundBank::SetPath(const std::string& path) {
  Path = path;
  // An empty path becomes "/".
  if (Path.empty() || (Path.back() != '/' && Path.back() != '\\')) Path += "/";
  return 0;
}

std::string TSoundBank::FilePath(const std::string& file) const { return Path + ccWithDefaultExt(file, Ext); }

int TSoundBank::Load(const std::string& file, float pitch, float volume, const std::string& name, int flags) {
  auto sound = std::make_shared<TGameSound>();
  sound->Load(FilePath(file), flags);
  sound->pitch = pitch;
  sound->volume = volume;
  // The given name must replace the file's name before the next line uses it as the key.
  if (!name.empty()) sound->name = ccUpper(name);
  Items[sound->name] = sound;
  return 0;
}

std::shared_ptr<TGameSound> TSoundBank::Find(const std::string& name) const {
  std::string key = ccUpper(name);
  auto it = Items.find(key);
  if (it != Items.end()) return it->second;
  if (ShowErrors) AudioHost().RunTimeError("Sound '" + key + "' was not found in the SoundBank");
  return nullptr;
}
