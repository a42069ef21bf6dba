#pragma once
// Real-window tests: each test process starts its own X server (Xvfb) the
// first time it needs one, so display tests never share a screen and can run
// side by side. The server lives until the process ends.
#include <string>

namespace testsupport {

// Starts Xvfb (1024 x 768 x 24) if this process has none yet and points
// DISPLAY at it. Returns the display name, or "" when no server could start.
std::string EnsureDisplay();

// Ends this process's X server, as a session's end does; every connection
// to it is lost.
void StopDisplay();

// A display name (":N") at which no X server listens now, neither on its
// socket file nor on the abstract socket of that name.
std::string DisplayWithNoServer();

// Runs a command line through the shell with DISPLAY set; returns its exit code.
int RunWithDisplay(const std::string& command);

// The source and build folders, from the environment CTest gives each test.
std::string SourceDir();
std::string BuildDir();

// A fresh, empty folder under the system's temporary folder, removed at exit.
std::string MakeTempDir(const std::string& tag);

}  // namespace testsupport

// Skips the current test when no X server can be started.
#define REQUIRE_DISPLAY()                                            \
  do {                                                               \
    if (testsupport::EnsureDisplay().empty()) GTEST_SKIP() << "no X server"; \
  } while (0)
