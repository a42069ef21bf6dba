/*
 * Builds a private folder tree, then points this process's environment at it and unsets the
 * variables that lead to the user's session. The folders come first, so a failure returns before
 * any variable is changed. A function-local static remembers the root and the process that made
 * it, and removes the tree at normal exit.
 */
#include "tests/support/test_environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The private folders, removed by the process that made them (not by a
// child forked from it that ends through exit()).
struct TPrivateFolders {
  std::string root;
  pid_t owner = 0;
  ~TPrivateFolders() {
    if (root.empty() || getpid() != owner) return;
    std::error_code error;
    fs::remove_all(root, error);
  }
};

TPrivateFolders& Folders() {
  static TPrivateFolders folders;
  return folders;
}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  // Folder creation is subject to the umask, so chmod sets the mode outright; with a nested path,
  // just the last folder gets it.
  return !error && chmod(path.c_str(), 0700) == 0;
}

// The names of the variables that start with one of the prefixes.
std::vector<std::string> NamesStartingWith(std::initializer_list<const char*> prefixes) {
  // Names are copied out first, because the caller's unsetenv changes environ, which must not
  // happen during the walk.
  std::vector<std::string> names;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // "PULSE_SERVER=x" yields "PULSE_SERVER", the form unsetenv takes.
    const std::string name = variable.substr(0, variable.find('='));
    for (const char* prefix : prefixes)
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace

bool SealEnvironment() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "tarnwick-env-XXXXXX").string();
  // On success mkdtemp has replaced the X's, so pattern holds the real path from here on.
  if (error || mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "cannot make the tests' private folder %s: %s\n", pattern.c_str(), std::strerror(errno));
    return false;
  }
  // Recorded before the subfolders are made, so that a failure below still gets the root removed
  // at exit.
  Folders().root = pattern;
  Folders().owner = getpid();
  const std::string home = pattern + "/home", runtime = pattern + "/runtime";
  if (!MakeFolder(home) || !MakeFolder(runtime) || !MakeFolder(home + "/.config/pulse")) {
    std::fprintf(stderr, "cannot make the tests' private folders in %s\n", pattern.c_str());
    return false;
  }
  // ofstream creates no folders, so this relies on the MakeFolder calls above.
  std::ofstream(home + "/.config/pulse/client.conf") << "autospawn = no\n";

  setenv("HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/no-session-bus").c_str(), 1);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "DISPLAY",
                           "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                           "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"})
    unsetenv(name);
  for (const std::string& name : NamesStartingWith({"PULSE_", "PIPEWIRE_"})) unsetenv(name.c_str());
  return true;
}

}  // namespace testsupport
