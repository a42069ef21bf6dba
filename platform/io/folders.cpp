// Folder lookups: the executable's folder for shipped data, the XDG data
// folder for the player's files.
#include "platform/io/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace plat {

namespace {

std::mutex g_mutex;
std::string g_dataOverride;  // guarded by g_mutex

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // No usable $HOME: ask the password database, as the XDG rules allow.
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "";
}

}  // namespace

std::string DataFolder() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_dataOverride.empty()) return g_dataOverride;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";  // the working folder, as a last resort
  return WithSlash(exe.parent_path().string());
}

void SetDataFolder(const std::string& path) {
  std::lock_guard lock(g_mutex);
  g_dataOverride = WithSlash(path);
}

std::string UserDataFolder() {
  // A relative $XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return WithSlash(xdg);
  std::string home = HomeFolder();
  if (home.empty()) return "";
  return WithSlash(WithSlash(home) + ".local/share");
}

std::string SharedUserDataFolder() { return ""; }

}  // namespace plat
