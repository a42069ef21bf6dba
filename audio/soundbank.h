#pragma once
// Named sounds by upper-cased name, loaded from one folder.
#include <map>
#include <memory>
#include <string>

#include "audio/gamesound.h"

class TSoundBank {
 public:
  std::map<std::string, std::shared_ptr<TGameSound>> Items;
  std::string Path;
  std::string Ext = ".wav";

  // Path = path with "/" added unless it ends in "/" or "\".
  int SetPath(const std::string& path);
  // Loads Path + file (Ext when file has none) under its name, or under name
  // when one is given; replaces a sound already filed under that key.
  int Load(const std::string& file, float pitch, float volume, const std::string& name = "", int flags = 0);
  // The path Load reads for file (Ext added when the file has no extension).
  std::string FilePath(const std::string& file) const;
  // The sound under the upper-cased name; a missing one is fatal while
  // ShowErrors is set, else null.
  std::shared_ptr<TGameSound> Find(const std::string& name) const;
};
