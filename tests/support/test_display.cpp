/*
 * Starts one Xvfb child per process on first need and hands out its display name, which the child
 * reports through a pipe. The server and the list of temporary folders sit in function-local
 * statics, whose destructors stop the child and delete the folders at normal exit. Helpers here
 * also find an unused display, run shell commands and locate the build.
 */
#include "tests/support/test_display.h"

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

struct XServer {
  pid_t pid = -1;
  std::string name;
  ~XServer() { Stop(); }
  void Stop() {
    // The guard matters: kill with -1 or 0 would signal many processes instead of one child.
    // Resetting pid makes a second Stop harmless.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

XServer& Server() {
  static XServer server;
  return server;
}

std::vector<std::string>& TempDirs() {
  static struct Dirs {
    std::vector<std::string> list;
    ~Dirs() {
      std::error_code ec;
      for (auto& d : list) std::filesystem::remove_all(d, ec);
    }
  } dirs;
  return dirs.list;
}

}  // namespace

std::string EnsureDisplay() {
  static std::once_flag once;
  // A failed start is not retried: later calls return the same empty name.
  std::call_once(once, [] {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      std::string fd = std::to_string(fds[1]);
      // With -displayfd the server picks a free display number and writes it with a newline to the
      // pipe once it is ready.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      // Reached when exec fails; _exit skips the static destructors copied from the parent.
      _exit(127);
    }
    // While the parent held this write end, the read below would not see end of file if the child
    // died without reporting.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // Stored before the check, so a child that reported nothing is still reaped.
    Server().pid = pid;
    if (number.empty()) return;
    Server().name = ":" + number;
    setenv("DISPLAY", Server().name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  });
  return Server().name;
}

void StopDisplay() { Server().Stop(); }

std::string DisplayWithNoServer() {
  // Far above the numbers the test servers take (the first free from 0).
  for (int number = 400; number < 1000; ++number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    bool answered = false;
    for (bool abstract : {true, false}) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return {};
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // An abstract name starts with a zero byte.
      path.copy(address.sun_path + (abstract ? 1 : 0), path.size());
      // The length marks where an abstract name ends. For X400 the path has 19 characters, so it
      // adds 20 with the leading zero byte, else 19.
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
      answered = answered || connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
      close(fd);
    }
    if (!answered) return ":" + std::to_string(number);
  }
  return {};
}

int RunWithDisplay(const std::string& command) {
  if (EnsureDisplay().empty()) return -1;
  int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string SourceDir() {
  const char* v = std::getenv("TARNWICK_SOURCE_DIR");
  return v ? v : TARNWICK_SOURCE_DIR_DEFAULT;
}

std::string BuildDir() {
  const char* v = std::getenv("TARNWICK_BUILD_DIR");
  return v ? v : TARNWICK_BUILD_DIR_DEFAULT;
}

std::string MakeTempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("tarnwick-" + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};
  TempDirs().push_back(buf.data());
  return buf.data();
}

}  // namespace testsupport
