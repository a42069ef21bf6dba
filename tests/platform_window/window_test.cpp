// The real window under a private X server: it opens at 800 x 600, shows what
// is drawn, and real X input arrives as the game's events.
#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#define EGL_NO_X11
#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/input.h"
#include "platform/window/keycodes.h"
#include "platform/window/wayland_keyboard.h"
#include "platform/window/window_internal.h"
#include "tests/platform_window/x11_reader.h"
#include "tests/support/test_display.h"

namespace plat {
namespace {

const char* const kTitle = "Tarnwick window test";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    ASSERT_TRUE(AppInit());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
  void TearDown() override {
    CloseGraphics();
    FlushEvents();
    AppShutdown();
  }

  // Opens the window and leaves polled input, as the game does.
  void Open(int depth) {
    ASSERT_TRUE(OpenGraphics(800, 600, depth, 60, kTitle));
    DisablePolledInput();
    ClearWindow(0, 0, 0);
    Flip(false);
  }

  // Drains the window system's events until the window has the desktop's
  // width (1024) or 5 s have passed.
  static void WaitForDesktopWidth() { WaitForWindowWidth(1024, 5); }
  // The same for another width and time.
  static void WaitForWindowWidth(int width, int seconds) {
    TEvent ev;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (CurrentLetterbox().WindowW != width && std::chrono::steady_clock::now() < deadline) {
      while (PollEvent(ev)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Runs xdotool against the test window; the command follows "--window ID".
  void Xdo(const std::string& actions) {
    std::string cmd = "id=$(xdotool search --sync --name '" + std::string(kTitle) + "' | head -n 1) && xdotool " + actions;
    size_t at;
    while ((at = cmd.find("WIN")) != std::string::npos) cmd.replace(at, 3, "$id");
    ASSERT_EQ(testsupport::RunWithDisplay(cmd), 0) << cmd;
  }

  // Drains the queue until an event matches; X input is already on its way,
  // so this only waits for the server to deliver it.
  bool WaitFor(const std::function<bool(const TEvent&)>& match, TEvent& found) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      TEvent ev;
      while (PollEvent(ev)) {
        if (match(ev)) {
          found = ev;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  static bool Is(const TEvent& ev, int id, int data) { return ev.id == id && ev.data == data; }
};

struct TRgb {
  int r, g, b;
};

TRgb BackPixel(int x, int y) {
  unsigned char px[4] = {};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}

// What the X server shows at a window pixel, as "r,g,b".
std::string ScreenPixel(int x, int y) {
  std::string shot = testsupport::MakeTempDir("window") + "/shot.png";
  std::string out = shot + ".txt";
  std::string cmd = "id=$(xdotool search --name '" + std::string(kTitle) + "' | head -n 1) && import -window $id '" +
                    shot + "' && convert-im6.q16 '" + shot + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                    std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                    "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info: > '" + out + "'";
  if (testsupport::RunWithDisplay(cmd) != 0) return "failed";
  std::ifstream in(out);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST_F(WindowTest, OpensAnEightHundredBySixHundredWindowThatShowsItsClearColour) {
  Open(0);
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_FALSE(IsFullScreen());
  EXPECT_EQ(GraphicsWidth(), 800);
  EXPECT_EQ(GraphicsHeight(), 600);
  const TLetterbox& lb = CurrentLetterbox();
  EXPECT_EQ(lb.WindowW, 800);
  EXPECT_EQ(lb.WindowH, 600);
  EXPECT_EQ(lb.ViewW, 800);
  EXPECT_EQ(lb.ViewH, 600);

  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  // Plain GL 2.1 calls work in this context.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_GE(version[0], '2');

  struct Colour {
    float r, g, b;
    TRgb want;
  };
  for (const Colour& c : {Colour{1, 0, 0, {255, 0, 0}}, Colour{0, 0.5f, 1, {0, 128, 255}}}) {
    ClearWindow(c.r, c.g, c.b);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
      TRgb got = BackPixel(x, y);
      EXPECT_NEAR(got.r, c.want.r, 1) << x << "," << y;
      EXPECT_NEAR(got.g, c.want.g, 1) << x << "," << y;
      EXPECT_NEAR(got.b, c.want.b, 1) << x << "," << y;
    }
    Flip(false);
  }
  // The last frame presented is what the window shows.
  glFinish();
  EXPECT_EQ(ScreenPixel(400, 300), "0,128,255");
  EXPECT_EQ(ScreenPixel(799, 599), "0,128,255");

  int w = 0, h = 0;
  DesktopSize(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
}

// Where EGL has nothing to offer (here: no EGL driver at all), the window
// still opens, through GLX, and draws; so does the next one.
TEST_F(WindowTest, WithoutEglTheWindowOpensThroughGlx) {
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-egl-driver.json", 1);
  for (int i = 0; i < 2; ++i) {
    Open(0);
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_FALSE(BackBufferKept());
    ClearWindow(0, 0.5f, 1);
    TRgb got = BackPixel(400, 300);
    EXPECT_NEAR(got.g, 128, 1);
    EXPECT_NEAR(got.b, 255, 1);
    Flip(false);
    glFinish();
    EXPECT_EQ(ScreenPixel(400, 300), "0,128,255");
    CloseGraphics();
  }
}

// Clears the 100 x 100 window pixels above (x, y), y counted from the bottom
// as GL counts it, to a colour, and nothing else.
void ClearCorner(int x, int y, float r, float g, float b) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, 100, 100);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// Opens the window through EGL, clears it to a colour and presents it: the
// screen shows that colour in its middle.
void OpenAndExpectCleared(float r, float g, float b, const std::string& shown) {
  ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, kTitle));
  DisablePolledInput();
  EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
  ClearWindow(r, g, b);
  Flip(false);
  glFinish();
  EXPECT_EQ(ScreenPixel(400, 300), shown);
}

// On X11 the context is made through EGL on SDL's plain window (SDL makes
// none of its own), and its back buffer keeps its pixels through a present:
// a frame that redraws one corner shows the last frame everywhere else.
TEST_F(WindowTest, OnX11TheContextComesThroughEglAndKeepsItsPixelsThroughAPresent) {
  Open(0);
  EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  ASSERT_TRUE(BackBufferKept());
  ClearWindow(1, 0, 0);
  Flip(false);
  ClearCorner(0, 0, 0, 0, 1);  // the bottom-left corner
  Flip(false);
  glFinish();
  EXPECT_EQ(ScreenPixel(50, 550), "0,0,255");
  EXPECT_EQ(ScreenPixel(400, 300), "255,0,0");
  EXPECT_EQ(ScreenPixel(799, 0), "255,0,0");
}

// The window's surface follows it to the desktop's size, and a window opened
// after SDL's video stopped and started again (a new X connection) draws too.
TEST_F(WindowTest, TheWindowDrawsAfterGoingFullScreenAndAfterTheVideoRestarts) {
  Open(32);
  WaitForDesktopWidth();
  ClearWindow(0, 1, 0);
  Flip(false);
  glFinish();
  EXPECT_EQ(ScreenPixel(1023, 767), "0,255,0");
  EXPECT_EQ(ScreenPixel(0, 0), "0,255,0");

  CloseGraphics();
  FlushEvents();
  AppShutdown();
  ASSERT_TRUE(AppInit());
  OpenAndExpectCleared(1, 1, 0, "255,255,0");
}

// A window manager may give the window another size than the one it asked
// for (a bare X server applies a resize request as it comes): the driver's
// buffer follows the window, the whole window shows what is drawn, and the
// canvas is letterboxed into it with the pointer mapped the same way.
TEST_F(WindowTest, AWindowMadeLargerShowsItsWholePictureAndMapsThePointerIntoTheCanvas) {
  Open(0);
  Xdo("windowmove --sync WIN 0 0 windowsize --sync WIN 1000 700");
  WaitForWindowWidth(1000, 60);
  TEvent ev;
  const TLetterbox& lb = CurrentLetterbox();
  ASSERT_EQ(lb.WindowW, 1000);
  EXPECT_EQ(lb.WindowH, 700);
  EXPECT_EQ(lb.ViewX, 33);
  EXPECT_EQ(lb.ViewY, 0);
  EXPECT_EQ(lb.ViewW, 933);
  EXPECT_EQ(lb.ViewH, 700);

  ClearWindow(1, 0, 0);
  Flip(false);
  glFinish();
  for (auto [x, y] : {std::pair{0, 0}, {999, 0}, {500, 350}, {0, 699}, {999, 699}, {810, 620}})
    EXPECT_EQ(ScreenPixel(x, y), "255,0,0") << "at " << x << ", " << y;
  // Only a corner of the frame drawn: the rest stays as the last frame left it.
  ClearWindow(0, 0, 1);
  Flip(false);
  ClearCorner(900, 0, 0, 1, 0);  // the bottom-right corner
  FlipChanged(false, {{760, 520, 40, 80}});
  glFinish();
  EXPECT_EQ(ScreenPixel(950, 650), "0,255,0");
  EXPECT_EQ(ScreenPixel(0, 0), "0,0,255");
  EXPECT_EQ(ScreenPixel(999, 0), "0,0,255");

  FlushEvents();
  Xdo("mousemove --window WIN 500 350 click --window WIN 1");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
  EXPECT_EQ(ev.x, 400);
  EXPECT_EQ(ev.y, 300);
}

// In a window made larger, the pointer over a bar (33 pixels wide each side)
// is off the picture: the game's arrow has left (it is not drawn there) and
// the system's pointer shows though the game hid it; back on the picture the
// pointer enters where it came back and the system's is hidden again. Where
// the pointer stands in the window is told only over the picture.
TEST_F(WindowTest, OverTheBarsTheSystemsPointerShowsAndTheGamesHasLeft) {
  Open(0);
  HidePointer();
  Xdo("windowmove --sync WIN 0 0 windowsize --sync WIN 1000 700");
  WaitForWindowWidth(1000, 60);
  ASSERT_EQ(CurrentLetterbox().ViewX, 33);
  TEvent ev;
  Xdo("mousemove --window WIN 500 351");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSEMOVE && e.x == 400; }, ev));
  int x = 0, y = 0;
  EXPECT_TRUE(PointerInWindow(x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  FlushEvents();
  Xdo("mousemove --window WIN 10 350");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSELEAVE; }, ev));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_FALSE(PointerInWindow(x, y));
  // Still the system's pointer there after the game hides it again (as on
  // regaining the focus).
  HidePointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  Xdo("mousemove --window WIN 500 176");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSEENTER; }, ev));
  EXPECT_EQ(ev.x, 400);
  EXPECT_EQ(ev.y, 150);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  ShowPointer();
}

int ThreadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Closing the window lets go of the renderer behind its context (the software
// renderer's threads with it), so reopening it does not pile them up.
TEST_F(WindowTest, ClosingTheWindowLetsGoOfTheRenderersThreads) {
  const int before = ThreadCount();
  for (int i = 0; i < 2; ++i) {
    Open(0);
    CloseGraphics();
    EXPECT_EQ(ThreadCount(), before) << "after closing window " << i + 1;
    AppShutdown();
    ASSERT_TRUE(AppInit());
  }
}

// A driver started ahead serves the window opened next and is let go of once
// that window has its context: closing the window leaves no renderer threads.
TEST_F(WindowTest, ADriverStartedAheadServesTheNextWindowAndIsLetGoOf) {
  const int before = ThreadCount();
  PrepareGraphicsDriver();
  OpenAndExpectCleared(0, 0, 1, "0,0,255");
  CloseGraphics();
  EXPECT_EQ(ThreadCount(), before);
}

// SDL_VIDEO_X11_FORCE_EGL set in the environment leaves the context to SDL,
// through the path it names.
TEST_F(WindowTest, AGlPathChosenInTheEnvironmentIsSdlsToMake) {
  for (const char* forceEgl : {"1", "0"}) {
    setenv("SDL_VIDEO_X11_FORCE_EGL", forceEgl, 1);
    // SDL picks its GL library when it first loads one.
    AppShutdown();
    ASSERT_TRUE(AppInit());
    Open(0);
    const bool egl = forceEgl[0] == '1';
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr) << forceEgl;
    EXPECT_EQ(eglGetCurrentContext() != EGL_NO_CONTEXT, egl) << forceEgl;
    EXPECT_EQ(BackBufferKept(), egl) << forceEgl;
    ClearWindow(0, 0.5f, 1);
    Flip(false);
    glFinish();
    EXPECT_EQ(ScreenPixel(400, 300), "0,128,255") << forceEgl;
    CloseGraphics();
  }
  unsetenv("SDL_VIDEO_X11_FORCE_EGL");
}

TEST_F(WindowTest, ClicksArriveAtTheirLogicalPosition) {
  Open(0);
  Xdo("mousemove --window WIN 200 150 click --window WIN 1 mousemove --window WIN 640 480 click --window WIN 3");
  TEvent ev;
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
  EXPECT_EQ(ev.x, 200);
  EXPECT_EQ(ev.y, 150);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEUP, 1); }, ev));
  // X numbers the right button 3; the game calls it 2.
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 2); }, ev));
  EXPECT_EQ(ev.x, 640);
  EXPECT_EQ(ev.y, 480);
}

// SDL's enter carries no place: SDL follows it with a move to where the
// pointer crossed. Under XWayland a window opened under a resting pointer
// is crossed into where the pointer last was over one of XWayland's
// windows, and a move to where it rests comes in the same batch: the
// entering is told at the crossing, not where SDL has the pointer after the
// batch (which would let the stale move pass for a real one), and a flush
// keeps the pointer where it rests.
TEST_F(WindowTest, AnEnteringIsWhereThePointerCrossedAndAFlushKeepsWhereItRests) {
  Open(0);
  Xdo("mousemove --window WIN 500 350");
  TEvent ev;
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSEMOVE && e.x == 500 && e.y == 350; }, ev));
  while (PollEvent(ev)) {
  }
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  auto batch = [window] {
    SDL_Event enter{};
    enter.type = SDL_WINDOWEVENT;
    enter.window.event = SDL_WINDOWEVENT_ENTER;
    enter.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&enter);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window);
    for (const auto& [x, y] : {std::pair{80, 40}, std::pair{400, 209}}) {
      move.motion.x = x;
      move.motion.y = y;
      SDL_PushEvent(&move);
    }
  };
  batch();
  std::vector<std::tuple<int, int, int>> got;
  while (PollEvent(ev)) got.emplace_back(ev.id, ev.x, ev.y);
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int>>{
                     {EVENT_MOUSEENTER, 80, 40}, {EVENT_MOUSEMOVE, 80, 40}, {EVENT_MOUSEMOVE, 400, 209}}));

  batch();
  PumpEvents();
  FlushEvents();
  ASSERT_TRUE(PollEvent(ev));
  EXPECT_EQ(ev.id, EVENT_MOUSEENTER);
  EXPECT_EQ(ev.x, 400);
  EXPECT_EQ(ev.y, 209);
  EXPECT_FALSE(PollEvent(ev));
}

TEST_F(WindowTest, KeyPressesArriveAsVirtualKeysAndCharacters) {
  Open(0);
  Xdo("mousemove --window WIN 400 300 key --window WIN a Escape Left");
  TEvent ev;
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYDOWN; }, ev));
  EXPECT_EQ(ev.data, 65);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYCHAR; }, ev));
  EXPECT_EQ(ev.data, 'a');
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYUP; }, ev));
  EXPECT_EQ(ev.data, 65);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYDOWN; }, ev));
  EXPECT_EQ(ev.data, 27);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYCHAR; }, ev));
  EXPECT_EQ(ev.data, 27);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYDOWN; }, ev));
  EXPECT_EQ(ev.data, 37);
  // The keys went to this window, so it holds the focus.
  EXPECT_TRUE(WindowHasFocus());
  EXPECT_NE(ActiveWindowHandle(), 0);
}

// With a window open, a modifier is held as the window system says, not as
// the events taken say: an Alt press posted as if from the system while the
// X server holds no Alt is not held (a wrong belief would make every Enter an
// Alt+Enter), one the server holds is, whatever release is posted, until the
// server lets go of it.
TEST_F(WindowTest, AModifierIsHeldAsTheWindowSystemSaysNotAsTheEventsTakenSay) {
  Open(0);
  PostEvent(TEvent{EVENT_KEYDOWN, kKeyLeftAlt});
  FlushEvents();
  EXPECT_FALSE(KeyHeld(kKeyLeftAlt));
  Xdo("mousemove --window WIN 400 300");
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool keydown alt"), 0);
  TEvent ev;
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_KEYDOWN, kKeyLeftAlt); }, ev));
  EXPECT_TRUE(KeyHeld(kKeyLeftAlt));
  EXPECT_FALSE(KeyHeld(kKeyRightAlt));
  PostEvent(TEvent{EVENT_KEYUP, kKeyLeftAlt});
  EXPECT_TRUE(KeyHeld(kKeyLeftAlt));
  while (TakeQueuedEvent(ev)) {
  }
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool keyup alt"), 0);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_KEYUP, kKeyLeftAlt); }, ev));
  EXPECT_FALSE(KeyHeld(kKeyLeftAlt));
}

// Under SDL's Wayland driver the compositor's word on the modifiers stands,
// both ways. The keyboard on the window's title bar (a surface SDL does not
// follow: SDL let go of its keys as the keyboard left its own surface and
// holds none) with Alt held: the game takes the Alt as held at a flush, and
// when the compositor lets go of it the game is told so, though SDL reports
// no release (it drops that of a key it does not hold). Without that, every
// Enter after it would be an Alt+Enter until the next flush. A release SDL
// reports itself is told once; one the compositor made in the same read as
// an Enter comes before or after the Enter as it was made; the keyboard
// leaving the window lets go of what the game held. Each step: what the
// compositor says, the events SDL has (pushed as SDL would make them), then
// what the game is told and holds (after a flush, where the step has one).
TEST_F(WindowTest, AModifierTheCompositorLetsGoOfIsLetGoOfWhateverSdlReports) {
  Open(0);
  detail::TWaylandKeyboardFollow follow;
  detail::FollowKeyboardInTests(&follow);
  struct TTakeAway {
    ~TTakeAway() { detail::FollowKeyboardInTests(nullptr); }
  } takeAway;
  const auto sdlKey = [](Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
  };
  const uint32_t alt = 1u << 3, ctrl = 1u << 2;
  std::vector<int> held;  // the game's held keys, as its key tables take them
  const struct {
    const char* step;
    std::function<void()> compositor;
    std::vector<SDL_Event> sdl;
    bool flush;
    const char* told;
    std::vector<int> holds;
  } steps[] = {
      {"Alt held on the title bar, taken at a flush",
       [&] {
         follow.Leave(true);
         follow.Enter(false);
         follow.Key(KEY_LEFTALT, true);
         follow.Modifiers(alt);
       },
       {}, true, "", {kKeyLeftAlt}},
      {"let go of there, SDL holding nothing",
       [&] {
         follow.Key(KEY_LEFTALT, false);
         follow.Modifiers(0);
       },
       {}, false, "up 164", {}},
      {"held again",
       [&] {
         follow.Key(KEY_LEFTALT, true);
         follow.Modifiers(alt);
       },
       {sdlKey(SDL_KEYDOWN, SDL_SCANCODE_LALT)}, false, "down 164", {kKeyLeftAlt}},
      {"let go of, SDL reporting it",
       [&] {
         follow.Key(KEY_LEFTALT, false);
         follow.Modifiers(0);
       },
       {sdlKey(SDL_KEYUP, SDL_SCANCODE_LALT)}, false, "up 164", {}},
      {"held, taken at a flush", [&] { follow.Modifiers(alt); }, {}, true, "", {kKeyLeftAlt}},
      {"let go of just before an Enter, in one read",
       [&] {
         follow.Modifiers(0);
         follow.Key(KEY_ENTER, true);
       },
       {sdlKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN), sdlKey(SDL_KEYUP, SDL_SCANCODE_RETURN)}, false,
       "up 164, down 13, up 13", {}},
      {"held again, taken at a flush", [&] { follow.Modifiers(alt); }, {}, true, "", {kKeyLeftAlt}},
      {"let go of just after an Enter, in one read",
       [&] {
         follow.Key(KEY_ENTER, true);
         follow.Modifiers(0);
       },
       {sdlKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}, false, "down 13, up 164", {kKeyEnter}},
      {"Ctrl held, taken at a flush",
       [&] {
         follow.Key(KEY_ENTER, false);
         follow.Modifiers(ctrl);
       },
       {sdlKey(SDL_KEYUP, SDL_SCANCODE_RETURN)}, true, "up 13", {kKeyLeftControl}},
      {"the keyboard gone from the window", [&] { follow.Leave(false); }, {}, false, "focus lost, up 162", {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.compositor();
    for (SDL_Event e : s.sdl) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    PumpEvents();
    std::string told;
    for (TEvent ev; TakeQueuedEvent(ev);) {
      std::string line;
      if (ev.id == EVENT_KEYDOWN) line = "down " + std::to_string(ev.data);
      if (ev.id == EVENT_KEYUP) line = "up " + std::to_string(ev.data);
      if (ev.id == EVENT_APPSUSPEND) line = "focus lost";
      if (line.empty()) continue;
      told += (told.empty() ? "" : ", ") + line;
      if (ev.id == EVENT_KEYDOWN && std::find(held.begin(), held.end(), ev.data) == held.end()) held.push_back(ev.data);
      if (ev.id == EVENT_KEYUP) held.erase(std::remove(held.begin(), held.end(), ev.data), held.end());
    }
    // A flush forgets the keys held but the modifiers the window system holds.
    if (s.flush) {
      held.clear();
      for (const int key : kModifierKeys)
        if (KeyHeld(key)) held.push_back(key);
    }
    EXPECT_EQ(told, s.told);
    EXPECT_EQ(held, s.holds);
    for (const int key : kModifierKeys) {
      const bool holds = std::find(s.holds.begin(), s.holds.end(), key) != s.holds.end();
      EXPECT_EQ(KeyHeld(key), holds) << key;
    }
  }
}

// A key held as the window closes for a new one (an Alt+Enter held a little
// long) is still held: the X server's repeats of it reach the new window as
// repeats, not as new presses, also when one is read together with the
// release after it; once it is let go of, there or while no window of ours
// is open, its next press is one.
TEST_F(WindowTest, AKeyHeldAcrossANewWindowRepeatsThereAndItsNextPressCounts) {
  enum class TLetGo { AfterItsRepeat, WithItsRepeat, WithNoWindowOpen };
  for (const auto& [way, name] : {std::pair{TLetGo::AfterItsRepeat, "let go of after its repeat was read"},
                                  std::pair{TLetGo::WithItsRepeat, "let go of in the same read as its repeat"},
                                  std::pair{TLetGo::WithNoWindowOpen, "let go of while no window was open"}}) {
    SCOPED_TRACE(name);
    Open(0);
    TEvent ev;
    const auto enter = [](int id) { return [id](const TEvent& e) { return Is(e, id, kKeyEnter); }; };
    std::vector<int> ids;
    const auto upTo = [&ids](int id) {
      return [&ids, id](const TEvent& e) {
        if (e.data == kKeyEnter && e.id != EVENT_KEYCHAR) ids.push_back(e.id);
        return Is(e, id, kKeyEnter);
      };
    };
    Xdo("mousemove --window WIN 400 300 keydown Return");
    ASSERT_TRUE(WaitFor(enter(EVENT_KEYDOWN), ev));
    // The new window, and the release the old one gave as it closed.
    const auto reopen = [&] {
      Open(0);
      while (PollEvent(ev)) {
      }
    };
    // Reads the window system's events into SDL, not into the game, until
    // SDL has one of `type` for the game to take.
    const auto readUntil = [](Uint32 type) {
      for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
           std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        SDL_PumpEvents();
        SDL_Event e;
        if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, type, type) > 0) return true;
      }
      return false;
    };
    // A press of the held key is what the server's auto-repeat makes.
    switch (way) {
      case TLetGo::AfterItsRepeat:
        reopen();
        Xdo("keydown Return");
        ASSERT_TRUE(WaitFor(upTo(EVENT_KEYREPEAT), ev));
        Xdo("keyup Return");
        ASSERT_TRUE(WaitFor(upTo(EVENT_KEYUP), ev));
        break;
      case TLetGo::WithItsRepeat:
        // Both read off the connection before the game takes either, as
        // one read of a busy game's can.
        reopen();
        Xdo("keydown Return");
        ASSERT_TRUE(readUntil(SDL_KEYDOWN));
        Xdo("keyup Return");
        ASSERT_TRUE(readUntil(SDL_KEYUP));
        ASSERT_TRUE(WaitFor(upTo(EVENT_KEYUP), ev));
        break;
      case TLetGo::WithNoWindowOpen:
        CloseGraphics();
        ASSERT_EQ(testsupport::RunWithDisplay("xdotool keyup Return"), 0);
        Open(0);
        break;
    }
    EXPECT_EQ(std::count(ids.begin(), ids.end(), EVENT_KEYDOWN), 0) << "a repeat came as a new press";
    Xdo("key Return");
    EXPECT_TRUE(WaitFor(enter(EVENT_KEYDOWN), ev)) << "the next press did not count";
    CloseGraphics();
    FlushEvents();
  }
}

// At rest, after a wait through which nothing came and with no event taken
// since the wait before, the window system is left unasked, but twice in a
// row at most: X input waiting by then is taken at the third pass. Input
// taken in a pass always has the next pass ask.
TEST_F(WindowTest, AfterQuietRestWaitsTheWindowSystemIsAskedAgainByTheThirdPass) {
  Open(0);
  TEvent ev;
  auto pass = [&](bool quietWait) {
    detail::NoteRestWait(quietWait);
    int taken = 0;
    while (PollEvent(ev)) ++taken;
    return taken;
  };
  auto restPass = [&] { return pass(true); };
  // Whatever the new window brought, until a pass that asks takes nothing.
  do WaitFrameShown();
  while (pass(false) > 0);
  // Input on its way: it has reached the process once the server answered.
  Xdo("mousemove --window WIN 321 123 click --window WIN 1");
  WaitFrameShown();
  EXPECT_EQ(restPass(), 0);
  EXPECT_EQ(restPass(), 0);
  EXPECT_GT(restPass(), 0);
  Xdo("mousemove --window WIN 50 60");
  WaitFrameShown();
  EXPECT_GT(restPass(), 0);
}

// A window manager sends the window events that change nothing on the
// screen (here the window's own property changes, as its frame, focus and
// state properties come). They are read off the connection during a wait at
// rest, and the wait goes on for its whole time; input ends it at once,
// whatever came before it.
TEST_F(WindowTest, AWaitAtRestGoesOnThroughWindowSystemEventsAndEndsOnInput) {
  Open(0);
  SDL_Window* window = SDL_GetWindowFromID(detail::CurrentWindowID());
  ASSERT_NE(window, nullptr);
  TEvent ev;
  auto drain = [&] {
    do WaitFrameShown();
    while (PollEvent(ev) || QueuedEventCount() > 0);
  };
  drain();
  // A frame shown, then frames left out until the picture is at rest.
  auto toRest = [] {
    Flip(false);
    for (int i = 0; i < 30; ++i) SkipFlip(false);
  };
  toRest();
  // Property changes on their way: they have reached the process once the
  // server has answered.
  for (int i = 0; i < 20; ++i) SDL_SetWindowTitle(window, kTitle);
  WaitFrameShown();
  constexpr int kRestMs = 1000;
  int start = MilliSecs();
  SkipFlip(false, kRestMs);
  EXPECT_GE(MilliSecs() - start, kRestMs) << "the wait at rest ended early";
  EXPECT_EQ(TakeRestWait(), kRestMs);
  EXPECT_EQ(QueuedEventCount(), 0);

  // A click after the same kind of events: the wait, however long, ends
  // with the click queued.
  drain();
  toRest();
  for (int i = 0; i < 20; ++i) SDL_SetWindowTitle(window, kTitle);
  Xdo("mousemove --window WIN 321 123 click --window WIN 1");
  WaitFrameShown();
  constexpr int kLongRestMs = 600000;
  start = MilliSecs();
  SkipFlip(false, kLongRestMs);
  EXPECT_LT(MilliSecs() - start, kLongRestMs / 2) << "input did not end the wait at rest";
  EXPECT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
}

// The pass of a synced frame loop at rest books no refresh: input that ends
// its wait is answered by a present shown at once, not one held for a
// refresh booked for a frame that was never drawn.
TEST_F(WindowTest, ThePresentAnsweringInputAtRestIsShownAtOnce) {
  Open(0);
  TEvent ev;
  do WaitFrameShown();
  while (PollEvent(ev) || QueuedEventCount() > 0);
  TManualClock clock;
  // Two presents at one moment: the second keeps a frame's distance where
  // the driver leaves the pacing to the game.
  Flip(true);
  Flip(true);
  if (LongestPaceWait() == 0) GTEST_SKIP() << "the driver paces the presents itself";
  // Frames left out until the picture is at rest, each a frame apart.
  for (int i = 0; i < 31; ++i) SkipFlip(true);
  ASSERT_TRUE(PictureAtRest());
  // A pass at rest long after the last present, then input 5 ms into its
  // wait, and the present that answers it.
  clock.Advance(200);
  SkipFlip(true);
  clock.Advance(5);
  const int before = clock.Now();
  Flip(true);
  EXPECT_EQ(clock.Now() - before, 0) << "the answer waited for a refresh booked at rest";
}

// SDL holds a button whose release it never got, and drops the next press of
// it as no change. The X server's press says the button was up: the game
// gets the release it missed, then the press where it was made, then that
// press's release; the button is up after it, for the game and for SDL.
TEST_F(WindowTest, APressAfterAReleaseSdlNeverGotCountsOnce) {
  Open(0);
  SDL_Window* window = SDL_GetWindowFromID(detail::CurrentWindowID());
  ASSERT_NE(window, nullptr);
  TEvent ev;
  // Whatever the new window brought first, with no button held.
  do WaitFrameShown();
  while (PollEvent(ev) || QueuedEventCount() > 0);
  struct TCase {
    const char* xButton;
    int game;
    Uint32 sdlMask;
  };
  for (const TCase& c : {TCase{"1", 1, SDL_BUTTON_LMASK}, TCase{"3", 2, SDL_BUTTON_RMASK}}) {
    SCOPED_TRACE(c.game);
    const std::string b = c.xButton, n = std::to_string(c.game);
    Xdo("mousemove --window WIN 200 150 mousedown " + b);
    ASSERT_TRUE(WaitFor([&c](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, c.game); }, ev));
    Xdo("mouseup " + b);
    ASSERT_TRUE(x11_reader::TakeReleaseBeforeSdl(window));
    PumpEvents();
    ASSERT_NE(SDL_GetMouseState(nullptr, nullptr) & c.sdlMask, 0u) << "SDL saw the release";
    while (PollEvent(ev)) ASSERT_NE(ev.id, EVENT_MOUSEUP);

    Xdo("mousemove --window WIN 300 200 click " + b);
    std::string buttons;
    int downX = -1, downY = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (buttons.size() < 6 && std::chrono::steady_clock::now() < deadline) {
      if (!PollEvent(ev)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if (ev.id == EVENT_MOUSEDOWN) downX = ev.x, downY = ev.y;
      if (ev.id == EVENT_MOUSEDOWN || ev.id == EVENT_MOUSEUP)
        buttons += (ev.id == EVENT_MOUSEDOWN ? "d" : "u") + std::to_string(ev.data);
    }
    EXPECT_EQ(buttons, "u" + n + "d" + n + "u" + n);
    EXPECT_EQ(downX, 300);
    EXPECT_EQ(downY, 200);
    EXPECT_EQ(SDL_GetMouseState(nullptr, nullptr) & c.sdlMask, 0u);
    EXPECT_EQ(HeldButtons(), 0);
  }
}

// weston, its X11 back end in a window of the test's X server (where the
// test's input goes in), for as long as it lives; this process's SDL reaches
// it through its Wayland driver.
class TPrivateWeston {
 public:
  TPrivateWeston() {
    const std::string dir = testsupport::MakeTempDir("weston");
    const std::string runtime = dir + "/runtime", ini = dir + "/weston.ini";
    log_ = dir + "/weston.log";
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    std::ofstream(ini) << "[core]\nidle-time=0\n[shell]\nlocking=false\n";
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (!freopen(log_.c_str(), "w", stdout) || !freopen(log_.c_str(), "a", stderr)) _exit(126);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      const std::string socket = std::string("--socket=") + kSocket, config = "--config=" + ini;
      execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", "--width=1000", "--height=720",
             socket.c_str(), "--idle-time=0", config.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    // Ready once clients can connect and its window stands; keys then go to
    // that window wherever the pointer is.
    while (Running() && !std::filesystem::exists(runtime + "/" + kSocket))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ready_ = Running() && testsupport::RunWithDisplay("xdotool search --sync --onlyvisible --class '^Weston "
                                                      "Compositor$' windowfocus --sync") == 0;
  }
  ~TPrivateWeston() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  TPrivateWeston(const TPrivateWeston&) = delete;
  TPrivateWeston& operator=(const TPrivateWeston&) = delete;

  bool Ready() const { return ready_; }
  std::string Log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static constexpr const char* kSocket = "wl-window-test";
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  std::string log_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The window as a native client of a Wayland compositor.
class WaylandWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    weston_ = std::make_unique<TPrivateWeston>();
    ASSERT_TRUE(weston_->Ready()) << "weston did not start\n" << weston_->Log();
    ASSERT_TRUE(AppInit()) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "wayland");
  }
  void TearDown() override {
    WindowTest::TearDown();
    weston_.reset();
  }
  std::unique_ptr<TPrivateWeston> weston_;
};

// The compositor's events that change nothing (frame callbacks, configures
// of the same size) are read during a wait at rest, and the wait goes on;
// a key ends it at once, as input ends it under X.
TEST_F(WaylandWindowTest, AWaitAtRestGoesOnThroughTheCompositorsEventsAndEndsOnInput) {
  Open(0);
  // The compositor's first events (the window's size, the keyboard's focus)
  // taken until it has said nothing for a while.
  TEvent ev;
  for (auto quietSince = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(500);) {
    WaitFrameShown();
    if (PollEvent(ev) || QueuedEventCount() > 0) quietSince = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto toRest = [] {
    Flip(false);
    for (int i = 0; i < 30; ++i) SkipFlip(false);
  };
  toRest();
  constexpr int kRestMs = 1000;
  int start = MilliSecs();
  SkipFlip(false, kRestMs);
  EXPECT_GE(MilliSecs() - start, kRestMs) << "the wait at rest ended early";
  EXPECT_EQ(TakeRestWait(), kRestMs);

  toRest();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key x"), 0);
  constexpr int kLongRestMs = 600000;
  start = MilliSecs();
  SkipFlip(false, kLongRestMs);
  EXPECT_LT(MilliSecs() - start, kLongRestMs / 2) << "input did not end the wait at rest";
  EXPECT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_KEYDOWN; }, ev));
}

// How many pixels of the compositor's output show the colour ("rgb(R,G,B)").
long OutputPixels(const std::string& colour) {
  const std::string shot = testsupport::MakeTempDir("output") + "/shot.png", count = shot + ".txt";
  const std::string cmd = "import -window $(xdotool search --onlyvisible --class '^Weston Compositor$' | head -n 1) '" +
                          shot + "' && convert-im6.q16 '" + shot + "' -fuzz 2% -fill black +opaque '" + colour +
                          "' -fill white -opaque '" + colour + "' -format '%[fx:int(mean*w*h+0.5)]' info: > '" +
                          count + "'";
  if (testsupport::RunWithDisplay(cmd) != 0) return -1;
  std::ifstream in(count);
  long pixels = -1;
  in >> pixels;
  return pixels;
}

// Mesa's software path under Wayland offers no surface that promises to
// keep its back buffer through a present, yet keeps it: the window takes it
// as kept, so that a frame need only draw what changed, and a present shows
// the whole picture.
TEST_F(WaylandWindowTest, AFrameDrawnOnlyInPartShowsThePictureKeptAroundIt) {
  Open(0);
  ASSERT_TRUE(BackBufferKept());
  ClearWindow(1, 0, 0);
  Flip(false);
  glEnable(GL_SCISSOR_TEST);
  glScissor(100, 100, 50, 40);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  Flip(false);
  constexpr long kPart = 50 * 40, kWhole = 800 * 600;
  // The compositor's pointer may stand over the window, hiding some of it.
  constexpr long kPointer = 32 * 32;
  // Shown once the compositor has drawn the frame into its output.
  long red = 0, green = 0;
  for (int tries = 0; tries < 600 && !(red > kWhole - kPart - kPointer && red <= kWhole - kPart && green == kPart); ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TEvent ev;
    while (PollEvent(ev)) {
    }
    red = OutputPixels("rgb(255,0,0)");
    green = OutputPixels("rgb(0,255,0)");
  }
  EXPECT_GT(red, kWhole - kPart - kPointer);
  EXPECT_LE(red, kWhole - kPart);
  EXPECT_EQ(green, kPart);
}

TEST_F(WindowTest, PolledInputSeesInputWithoutTheQueueBeingDrained) {
  ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, kTitle));
  EXPECT_TRUE(PolledInputEnabled());  // a fresh display starts with it on
  Xdo("mousemove --window WIN 300 200 click --window WIN 1");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int hits = 0;
  while (hits == 0 && std::chrono::steady_clock::now() < deadline) {
    hits = PolledMouseHit(1);
    if (hits == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(PolledMouseX(), 300);
  EXPECT_EQ(PolledMouseY(), 200);
}

TEST_F(WindowTest, FullScreenFillsTheDesktopAndScalesTheCanvas) {
  ASSERT_TRUE(GraphicsModeExists(800, 600, 32, 60));
  EXPECT_FALSE(GraphicsModeExists(640, 480, 32, 60));
  Open(32);
  EXPECT_TRUE(IsFullScreen());
  EXPECT_EQ(GraphicsWidth(), 800);
  EXPECT_EQ(GraphicsHeight(), 600);
  // Let the window settle at its full-screen size.
  WaitForDesktopWidth();
  TEvent ev;
  const TLetterbox& lb = CurrentLetterbox();
  EXPECT_EQ(lb.WindowW, 1024);
  EXPECT_EQ(lb.WindowH, 768);
  EXPECT_EQ(lb.ViewW, 1024);
  EXPECT_EQ(lb.ViewH, 768);
  int x = -1, y = -1;
  WindowOrigin(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  Xdo("mousemove --window WIN 640 480 click --window WIN 1");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
  EXPECT_EQ(ev.x, 500);
  EXPECT_EQ(ev.y, 375);

  // Moving the pointer in logical pixels lands on the same logical pixel.
  FlushEvents();
  MovePointer(100, 50);
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSEMOVE && e.x == 100; }, ev));
  EXPECT_EQ(ev.y, 50);
}

TEST_F(WindowTest, FullScreenAfterAWindowCoversTheDesktopFromItsCorner) {
  // A windowed start leaves the window centred; full screen must not keep
  // that corner (with no window manager nothing else would move it).
  Open(0);
  Open(32);
  WaitForDesktopWidth();
  TEvent ev;
  FlushEvents();
  // Screen coordinates, not window ones: the window must sit at (0, 0).
  Xdo("mousemove 640 480 click 1");
  ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
  EXPECT_EQ(ev.x, 500);
  EXPECT_EQ(ev.y, 375);
}

// Leaving full screen makes a new window while the button that asked for it
// may still be down: its release goes to the closed window, or to none of
// ours. The release must still come, and SDL must not go on holding the
// button, or the first press in the new window is taken for no change and
// lost. A button really held through the switch stays held until let go.
TEST_F(WindowTest, AReleaseLostWithTheFullScreenWindowStillComesAndTheNextPressCounts) {
  struct TCase {
    const char* name;
    bool releaseBeforeSwitch;  // else after it, with the pointer off the new window
  };
  for (const TCase& c : {TCase{"released as the window closes", true}, TCase{"released off the new window", false}}) {
    SCOPED_TRACE(c.name);
    Open(32);
    WaitForDesktopWidth();
    FlushEvents();
    TEvent ev;
    Xdo("mousemove 640 480 mousedown 1");
    ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
    // The game takes the press and switches in the same tick: no read of the
    // window system's events comes between.
    if (c.releaseBeforeSwitch) Xdo("mouseup 1");
    CloseGraphics();
    PumpEvents();
    Open(0);
    if (!c.releaseBeforeSwitch) {
      ASSERT_TRUE(WaitFor([](const TEvent& e) { return e.id == EVENT_MOUSEENTER; }, ev));
      EXPECT_NE(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, 0u) << "a held button was let go";
      Xdo("mousemove 5 5 mouseup 1");
    }
    // The release comes once the pointer is over the new window.
    Xdo("mousemove --window WIN 400 300");
    EXPECT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEUP, 1); }, ev));
    EXPECT_EQ(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, 0u);

    Xdo("click 1");
    ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEDOWN, 1); }, ev));
    EXPECT_EQ(ev.x, 400);
    EXPECT_EQ(ev.y, 300);
    ASSERT_TRUE(WaitFor([](const TEvent& e) { return Is(e, EVENT_MOUSEUP, 1); }, ev));
    CloseGraphics();
    FlushEvents();
  }
}

TEST_F(WindowTest, SyncedPresentsKeepToSixtyHertzOnASoftwareRenderer) {
  TManualClock clock;  // the 60 Hz grid starts when the window opens, at 0
  Open(0);
  int start = clock.Now();
  Flip(true);
  Flip(true);
  EXPECT_EQ(clock.Now() - start, 17);
  clock.Advance(5);  // a frame's work, mid-frame
  Flip(true);
  EXPECT_EQ(clock.Now() - start, 34);
  clock.Advance(20);  // a slow frame misses a boundary and waits for the next
  Flip(true);
  EXPECT_EQ(clock.Now() - start, 67);
  // After a pause of two frames or more (a screen loading, the loop at rest)
  // a frame is shown at once, and the next keeps a frame's distance from it.
  clock.Advance(40);
  Flip(true);
  EXPECT_EQ(clock.Now() - start, 107);
  clock.Advance(5);
  Flip(true);
  EXPECT_EQ(clock.Now() - start, 124);
  // Without sync nothing waits.
  int before = clock.Now();
  Flip(false);
  Flip(false);
  EXPECT_EQ(clock.Now(), before);
}

TEST_F(WindowTest, TheCloseBoxOfThisWindowIsAQuitRequest) {
  Open(0);
  FlushEvents();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  // A window closed earlier (the full-screen switch re-creates it) is ignored.
  close.window.windowID = SDL_GetWindowID(window) + 1000;
  SDL_PushEvent(&close);
  close.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&close);
  TEvent ev;
  int quits = 0;
  while (PollEvent(ev)) quits += ev.id == EVENT_APPTERMINATE;
  EXPECT_EQ(quits, 1);
}

// A request the X server refuses (a window that is gone, as when XWayland
// takes the game's windows away on its way out) ends nothing, where Xlib's
// own handler would end the process from within the call: the error is
// noted for the log, met on the main thread or another, and the window goes
// on. Past twenty, one line says that the rest are not logged.
TEST_F(WindowTest, ARefusedRequestIsNotedAndTheWindowGoesOn) {
  Open(0);
  SDL_Window* window = SDL_GetWindowFromID(detail::CurrentWindowID());
  ASSERT_NE(window, nullptr);
  TakeWindowSystemErrors();
  const unsigned long gone = x11_reader::GoneWindow(window);
  ASSERT_NE(gone, 0u);
  // One met within a call that waits for the server's answer, one on another
  // thread, one sent on its own and taken as the window's events are read.
  EXPECT_FALSE(x11_reader::AskAttributes(window, gone));
  std::thread([&] { EXPECT_FALSE(x11_reader::AskAttributes(window, gone)); }).join();
  x11_reader::SendMap(window, gone);
  std::vector<std::string> lines;
  for (int pass = 0; pass < 1000 && lines.size() < 3; ++pass) {
    ClearWindow(0, 0, 1);
    Flip(false);
    TEvent ev;
    while (PollEvent(ev)) {
    }
    for (std::string& line : TakeWindowSystemErrors()) lines.push_back(std::move(line));
  }
  ASSERT_EQ(lines.size(), 3u);
  // X_GetWindowAttributes is request 3, X_MapWindow 8.
  for (const auto& [line, request] : {std::pair{lines[0], "(request 3.0,"}, std::pair{lines[1], "(request 3.0,"},
                                      std::pair{lines[2], "(request 8.0,"}}) {
    EXPECT_EQ(line.rfind("The window system refused a request: BadWindow", 0), 0u) << line;
    EXPECT_NE(line.find(request), std::string::npos) << line;
  }
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_TRUE(x11_reader::AskAttributes(window, x11_reader::XWindowOf(window)));

  for (int i = 0; i < 30; ++i) x11_reader::AskAttributes(window, gone);
  lines = TakeWindowSystemErrors();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Further requests the window system refused are not logged");
  x11_reader::AskAttributes(window, gone);
  EXPECT_TRUE(TakeWindowSystemErrors().empty());
}

// The X server ending under the game: the handler runs once, on the main
// thread, and the window's clean-up and the shell's end then leave the lost
// connection alone (SDL would wait there for ever for the window to unmap).
TEST_F(WindowTest, ALostXServerRunsTheHandlerAndTheProcessEndsWithoutWaitingOnIt) {
  // The child starts an X server of its own and ends it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Open(0);
        SetDisplayLostHandler([](bool) {
          static int runs = 0;
          std::fprintf(stderr, "handler run %d, lost %d\n", ++runs, DisplayLost() ? 1 : 0);
          CloseGraphics();
          EndProcess(3);
        });
        testsupport::StopDisplay();
        // Draws and reads input, as the game does, until the loss is met.
        for (;;) {
          ClearWindow(0, 0, 1);
          Flip(false);
          TEvent ev;
          while (PollEvent(ev)) {
          }
        }
      },
      ::testing::ExitedWithCode(3), "handler run 1, lost 1");
}

// The loss met on another thread than the main one: the game's state is the
// main thread's, so the handler there only notes it, and the process ends
// at once with status 1.
TEST_F(WindowTest, ALostXServerMetOnAnotherThreadIsNotedAndTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Open(0);
        SDL_Window* window = SDL_GetWindowFromID(detail::CurrentWindowID());
        SetDisplayLostHandler([](bool onMainThread) {
          std::fprintf(stderr, "handler run on the main thread %d, lost %d\n", onMainThread ? 1 : 0,
                       DisplayLost() ? 1 : 0);
          if (onMainThread) EndProcess(3);
        });
        testsupport::StopDisplay();
        std::thread([window] { x11_reader::ReadUntilLost(window); }).join();
      },
      ::testing::ExitedWithCode(1), "handler run on the main thread 0, lost 1");
}

}  // namespace
}  // namespace plat
