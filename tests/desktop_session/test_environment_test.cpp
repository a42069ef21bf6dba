// The environment a test program seals before its tests run: what a terminal
// of a desktop session exports never reaches a test.
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// What a session exports, each naming something of the user's own.
const std::map<std::string, std::string> kSession = {
    {"HOME", "/home/ada"},
    {"XDG_RUNTIME_DIR", "/run/user/1000"},
    {"XDG_DATA_HOME", "/home/ada/.local/share"},
    {"XDG_CONFIG_HOME", "/home/ada/.config"},
    {"XDG_CACHE_HOME", "/home/ada/.cache"},
    {"XDG_STATE_HOME", "/home/ada/.local/state"},
    {"DISPLAY", ":0"},
    {"WAYLAND_DISPLAY", "wayland-0"},
    {"WAYLAND_SOCKET", "3"},
    {"XAUTHORITY", "/run/user/1000/.mutter-Xwaylandauth.ABC123"},
    {"SDL_VIDEODRIVER", "wayland"},
    {"SDL_AUDIODRIVER", "pulseaudio"},
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
    {"DBUS_STARTER_ADDRESS", "unix:path=/run/user/1000/bus"},
    {"DBUS_STARTER_BUS_TYPE", "session"},
    {"PULSE_SERVER", "unix:/run/user/1000/pulse/native"},
    {"PULSE_RUNTIME_PATH", "/run/user/1000/pulse"},
    {"PULSE_COOKIE", "/home/ada/.config/pulse/cookie"},
    {"PIPEWIRE_REMOTE", "pipewire-0"},
};

// Seals a child's environment after setting the session's, and gives what it
// found: the variables, and the modes of the private folders ("mode NAME").
// The child then ends as a test program does.
std::map<std::string, std::string> SealedInAChild() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    for (const auto& [name, value] : kSession) setenv(name.c_str(), value.c_str(), 1);
    setenv("TARNWICK_KEPT", "kept", 1);
    if (!testsupport::SealEnvironment()) _exit(1);
    std::ostringstream out;
    for (const auto& [name, value] : kSession)
      if (const char* now = std::getenv(name.c_str())) out << name << '\t' << now << '\n';
    out << "TARNWICK_KEPT\t" << std::getenv("TARNWICK_KEPT") << '\n';
    for (const char* folder : {"HOME", "XDG_RUNTIME_DIR"}) {
      struct stat st {};
      if (stat(std::getenv(folder), &st) == 0)
        out << "mode " << folder << '\t' << std::oct << (st.st_mode & 07777) << '\n';
    }
    std::ifstream conf(std::string(std::getenv("HOME")) + "/.config/pulse/client.conf");
    out << "client.conf\t" << std::string(std::istreambuf_iterator<char>(conf), {}) << '\n';
    const std::string text = out.str();
    if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
    std::exit(0);  // as a test program ends: the private folders go
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::map<std::string, std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (const size_t tab = line.find('\t'); tab != std::string::npos) found[line.substr(0, tab)] = line.substr(tab + 1);
  return found;
}

TEST(TestEnvironment, NothingASessionExportsReachesTheTests) {
  const auto found = SealedInAChild();
  ASSERT_TRUE(found.contains("HOME") && found.contains("XDG_RUNTIME_DIR")) << "no private folders";
  const std::string home = found.at("HOME"), runtime = found.at("XDG_RUNTIME_DIR");

  // Fresh folders of the test program's own, closed to everyone else.
  const std::string temp = fs::temp_directory_path().string();
  for (const std::string& folder : {home, runtime}) {
    EXPECT_TRUE(folder.starts_with(temp)) << folder;
    EXPECT_TRUE(folder.find("/tarnwick-env-") != std::string::npos) << folder;
  }
  EXPECT_NE(home, runtime);
  EXPECT_EQ(found.at("mode HOME"), "700");
  EXPECT_EQ(found.at("mode XDG_RUNTIME_DIR"), "700");
  // No client of a test starts a sound server of its own.
  EXPECT_EQ(found.at("client.conf"), "autospawn = no");

  // A session bus nobody listens on, in the private runtime folder: none is
  // reached, and none is launched through X.
  ASSERT_TRUE(found.contains("DBUS_SESSION_BUS_ADDRESS"));
  const std::string bus = found.at("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_TRUE(bus.starts_with("unix:path=" + runtime + "/")) << bus;

  // Everything else of the session is gone; what is not the session's stays.
  for (const auto& [name, value] : kSession) {
    if (name == "HOME" || name == "XDG_RUNTIME_DIR" || name == "DBUS_SESSION_BUS_ADDRESS") continue;
    EXPECT_FALSE(found.contains(name)) << name << "=" << found.at(name);
  }
  EXPECT_EQ(found.at("TARNWICK_KEPT"), "kept");

  // The program's end took the private folders with it.
  EXPECT_FALSE(fs::exists(fs::path(home).parent_path())) << home;
}

}  // namespace
