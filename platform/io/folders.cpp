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

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The user's home folder in the password database; "" when there is none.
std::string PasswordHome() {
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && Absolute(found->pw_dir))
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
  return detail::UserDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), PasswordHome);
}

namespace detail {

std::string UserDataFolderFor(const char* xdgDataHome, const char* home,
                              const std::function<std::string()>& passwordHome) {
  // A relative $XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (Absolute(xdgDataHome)) return WithSlash(xdgDataHome);
  // No usable $HOME: ask the password database, as the XDG rules allow.
  std::string folder = Absolute(home) ? std::string(home) : passwordHome ? passwordHome() : std::string();
  if (!Absolute(folder.c_str())) return "";
  return WithSlash(WithSlash(folder) + ".local/share");
}

}  // namespace detail

std::string SharedUserDataFolder() { return ""; }

}  // namespace plat
