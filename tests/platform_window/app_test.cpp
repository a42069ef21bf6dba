// The application shell's links to the outside: web addresses and alerts.
#include "platform/window/app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

TEST(Alert, BeforeTheShellStartsGoesToStandardError) {
  testing::internal::CaptureStderr();
  Alert("Tarnwick", "no shell yet");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no shell yet"), std::string::npos);
}

TEST(EndProcess, EndsWithTheGivenStatus) {
  EXPECT_EXIT(EndProcess(3), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(EndProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plat
