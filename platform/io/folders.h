#pragma once
// Where the game's data and the player's files live.
#include <functional>
#include <string>

namespace plat {

// The folder that holds the executable (the game's data sits beside it), ending in "/".
std::string DataFolder();
// Overrides the data folder (tests); "" restores the default.
void SetDataFolder(const std::string& path);

// $XDG_DATA_HOME, or ~/.local/share when unset or not absolute; ending in "/"
// ("" when neither can be found).
// Per-user files go below it in "Quillmere Games/Tarnwick/".
std::string UserDataFolder();

// A folder of per-user data shared between programs, which this system does
// not have: always "". Callers that prefer it fall back to UserDataFolder().
std::string SharedUserDataFolder();

namespace detail {

// UserDataFolder from its inputs: $XDG_DATA_HOME and $HOME (null when unset),
// and the home folder the password database gives the user ("" when it has
// no entry), asked only when $HOME is of no use. Only an absolute path counts
// as a folder: a relative one would land wherever the game was started.
std::string UserDataFolderFor(const char* xdgDataHome, const char* home,
                              const std::function<std::string()>& passwordHome);

}  // namespace detail

}  // namespace plat
