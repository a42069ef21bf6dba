// The application shell's links to the outside: web addresses and alerts.
#include "platform/window/app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/window_internal.h"
#include "tests/support/test_display.h"

namespace plat {
namespace {

std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

bool Record(const std::string& url) {
  Opened().push_back(url);
  return true;
}

TEST(OpenURL, HandsOnlyWebAndMailAddressesToTheBrowser) {
  SetOpenURLHandler(Record);
  Opened().clear();
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"", false},
      {"https://tarnwick.example/start", true},
      {"HTTP://tarnwick.example/", true},
      {"mailto:help@tarnwick.example", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"/usr/bin/xterm", false},
      {"https://a.example/ x", false},
      {"https://a.example/\n--x", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& c : cases) {
    Opened().clear();
    EXPECT_EQ(OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(Opened().size(), c.opened ? 1u : 0u) << c.url;
    if (c.opened) {
      EXPECT_EQ(Opened()[0], c.url);
    }
  }
  SetOpenURLHandler(nullptr);
}

TEST(Alert, WithoutAWindowSystemGoesToStandardError) {
  // A video driver with no screen behind it, as on a build machine.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(AppInit());
  testing::internal::CaptureStderr();
  Alert("Tarnwick", "Error loading file data/missing.png");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Tarnwick"), std::string::npos);
  EXPECT_NE(err.find("Error loading file data/missing.png"), std::string::npos);
  AppShutdown();
}

// Where SDL finds no window system it falls back on its own to a driver that
// shows nothing; the shell takes such a driver only when SDL_VIDEODRIVER
// names it, and otherwise says what was missing and opens no window.
TEST(WindowSystem, ADriverThatShowsNothingIsTakenOnlyWhenAskedFor) {
  const std::string noServer = testsupport::DisplayWithNoServer();
  ASSERT_FALSE(noServer.empty()) << "every display number probed has a server";
  const char* unset = nullptr;
  struct Case {
    const char* name;
    const char* display;
    const char* wayland;
    const char* driver;
    std::vector<std::string> missing;  // what the reason names; none: a display opens
    std::vector<std::string> notNamed = {};  // what it must not name: what was not tried
  } cases[] = {
      {"DISPLAY unset", unset, unset, unset, {"No window system", "DISPLAY is not set"}},
      {"DISPLAY empty", "", unset, unset, {"No window system", "DISPLAY is empty"}},
      {"a display with no server, a Wayland display with no compositor", noServer.c_str(), "tarnwick-none", unset,
       {"No window system", "\"" + noServer + "\"", "\"tarnwick-none\""}},
      {"x11 asked for with DISPLAY unset", unset, unset, "x11", {"No window system", "DISPLAY is not set"}},
      {"wayland asked for with no compositor, DISPLAY naming a display", noServer.c_str(), "tarnwick-none", "wayland",
       {"No window system", "wayland", "\"tarnwick-none\""},
       {"\"" + noServer + "\"", "x11"}},
      {"wayland asked for with WAYLAND_DISPLAY unset", noServer.c_str(), unset, "wayland",
       {"No window system", "WAYLAND_DISPLAY is not set", "\"wayland-0\""}, {"\"" + noServer + "\""}},
      {"x11 then wayland asked for, neither there", noServer.c_str(), "tarnwick-none", "x11,wayland",
       {"No window system", "\"" + noServer + "\"", "\"tarnwick-none\""}},
      {"the offscreen driver asked for in a list", unset, unset, "x11,Offscreen", {}},
      {"the dummy driver asked for", unset, unset, "dummy", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto set = [](const char* name, const char* value) {
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    };
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", c.wayland);
    set("SDL_VIDEODRIVER", c.driver);
    ASSERT_TRUE(AppInit());
    const std::string reason = WhyNoWindowSystem();
    for (const std::string& part : c.missing) EXPECT_NE(reason.find(part), std::string::npos) << reason;
    for (const std::string& part : c.notNamed) EXPECT_EQ(reason.find(part), std::string::npos) << reason;
    if (c.missing.empty()) {
      EXPECT_EQ(reason, "");
      EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    } else {
      EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << SDL_GetCurrentVideoDriver();
      EXPECT_FALSE(OpenGraphics(800, 600, 0, 60, "Tarnwick"));
      // The alert still reaches standard error, and waits for nobody.
      testing::internal::CaptureStderr();
      Alert("Tarnwick", reason);
      EXPECT_NE(testing::internal::GetCapturedStderr().find(reason), std::string::npos);
    }
    AppShutdown();
  }
}

TEST(Alert, BeforeTheShellStartsGoesToStandardError) {
  testing::internal::CaptureStderr();
  Alert("Tarnwick", "no shell yet");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no shell yet"), std::string::npos);
}

// In a process of its own: starts the shell, SIGHUP ignored first when asked
// (as nohup leaves it), then sends the signals with the event pump due to
// leave the window system unasked, as after quiet rest waits. The status is
// the number of quit requests queued once the queue is drained; 10 when the
// shell changed an ignored SIGHUP, 11 when QuitPending did not see a request
// at once, 12 when the shell did not start.
[[noreturn]] void EndWithQuitsAfter(bool ignored, std::initializer_list<int> signals) {
  if (ignored) signal(SIGHUP, SIG_IGN);
  if (!AppInit()) _exit(12);
  struct sigaction hangUp {};
  sigaction(SIGHUP, nullptr, &hangUp);
  if (ignored && hangUp.sa_handler != SIG_IGN) _exit(10);
  detail::NoteRestWait(true);
  for (const int number : signals) raise(number);
  if (!ignored && !QuitPending()) _exit(11);
  int quits = 0;
  for (TEvent ev; PollEvent(ev);) quits += ev.id == EVENT_APPTERMINATE;
  _exit(quits);
}

// A closed terminal's SIGHUP is a quit request, as SIGTERM is, seen the
// first time the queue is read, and one request with the SIGTERM a
// session's end sends just before it. Where the parent had SIGHUP ignored
// (nohup), it stays ignored.
TEST(HangUp, IsOneQuitRequestUnlessIgnoredAtStart) {
  // Each case in a new process: SDL and the signals' handlers start afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndWithQuitsAfter(false, {SIGHUP}), ::testing::ExitedWithCode(1), "") << "SIGHUP";
  EXPECT_EXIT(EndWithQuitsAfter(false, {SIGTERM, SIGHUP}), ::testing::ExitedWithCode(1), "") << "SIGTERM, SIGHUP";
  EXPECT_EXIT(EndWithQuitsAfter(true, {SIGHUP}), ::testing::ExitedWithCode(0), "") << "SIGHUP ignored";
}

TEST(EndProcess, EndsWithTheGivenStatus) {
  EXPECT_EXIT(EndProcess(3), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(EndProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plat
