// SDL events become the game's events: ids, key codes, buttons and logical
// mouse positions, all without a window.
#include "platform/window/event_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace plat {
namespace {

std::vector<TEvent> Translate(const SDL_Event& e, const TLetterbox& lb = ComputeLetterbox(800, 600, 800, 600),
                              Uint16 mods = 0) {
  std::vector<TEvent> out;
  int n = detail::TranslateEvent(e, lb, mods, out);
  EXPECT_EQ(n, static_cast<int>(out.size()));
  return out;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Window(Uint8 ev) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = ev;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

TEST(EventTranslate, ApplicationAndWindowEvents) {
  struct Case {
    SDL_Event e;
    int id;  // 0: no event
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const Case cases[] = {
      {quit, EVENT_APPTERMINATE},
      {Window(SDL_WINDOWEVENT_CLOSE), 259},
      {Window(SDL_WINDOWEVENT_FOCUS_LOST), 257},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), 258},
      {Window(SDL_WINDOWEVENT_ENTER), 1029},
      {Window(SDL_WINDOWEVENT_LEAVE), 1030},
      {Window(SDL_WINDOWEVENT_MOVED), 0},
      {Window(SDL_WINDOWEVENT_SIZE_CHANGED), 0},
      {Window(SDL_WINDOWEVENT_EXPOSED), 0},
  };
  for (const auto& c : cases) {
    auto out = Translate(c.e);
    if (c.id == 0) {
      EXPECT_TRUE(out.empty()) << int(c.e.window.event);
    } else {
      ASSERT_EQ(out.size(), 1u) << c.id;
      EXPECT_EQ(out[0].id, c.id);
      EXPECT_EQ(out[0].data, 0);
    }
  }
}

TEST(EventTranslate, VirtualKeyTable) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 65},           {SDLK_q, SDL_SCANCODE_Q, 81},
      {SDLK_z, SDL_SCANCODE_Z, 90},           {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},           {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},   {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},     {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},   {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36},     {SDLK_END, SDL_SCANCODE_END, 35},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162},  {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
      {SDLK_LALT, SDL_SCANCODE_LALT, 164},    {SDLK_RALT, SDL_SCANCODE_RALT, 165},
      {SDLK_LGUI, SDL_SCANCODE_LGUI, 91},     {SDLK_F1, SDL_SCANCODE_F1, 112},
      {SDLK_F12, SDL_SCANCODE_F12, 123},      {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},  {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
      // Layouts whose keys carry other symbols still give the letter or digit
      // of the key's place (a Cyrillic letter on A, "&" on the 1 key).
      {0x444, SDL_SCANCODE_A, 65},            {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
      // A German layout's Z key in the Y place reports the symbol it types.
      {SDLK_z, SDL_SCANCODE_Y, 90},
      // Keys with no code at all.
      {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, -1}, {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::VirtualKey(c.sym, c.sc), c.vk) << "sym " << c.sym << " scancode " << c.sc;
    auto out = Translate(Key(SDL_KEYDOWN, c.sym, c.sc));
    if (c.vk < 0) {
      EXPECT_TRUE(out.empty());
    } else {
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0].id, EVENT_KEYDOWN);
      EXPECT_EQ(out[0].data, c.vk);
    }
  }
}

TEST(EventTranslate, KeyUpRepeatAndModifiers) {
  auto up = Translate(Key(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P, KMOD_LSHIFT));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].id, EVENT_KEYUP);
  EXPECT_EQ(up[0].data, 80);
  EXPECT_EQ(up[0].mods, MOD_SHIFT);

  auto repeat = Translate(Key(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, 0, 1));
  ASSERT_EQ(repeat.size(), 1u);
  EXPECT_EQ(repeat[0].id, EVENT_KEYREPEAT);
  EXPECT_EQ(repeat[0].data, 80);

  EXPECT_EQ(detail::ModsFromSDL(KMOD_RCTRL | KMOD_LALT), MOD_CONTROL | MOD_OPTION);
  EXPECT_EQ(detail::ModsFromSDL(KMOD_LGUI), MOD_SYSTEM);
  EXPECT_EQ(detail::ModsFromSDL(KMOD_NUM | KMOD_CAPS), 0);
}

TEST(EventTranslate, BackspaceEnterAndEscAlsoTypeCharacters) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int code;
  };
  const Case cases[] = {{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
                        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
                        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
                        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}};
  for (const auto& c : cases) {
    auto down = Translate(Key(SDL_KEYDOWN, c.sym, c.sc));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].id, EVENT_KEYDOWN);
    EXPECT_EQ(down[1].id, EVENT_KEYCHAR);
    EXPECT_EQ(down[1].data, c.code);
    // A held Backspace keeps deleting.
    auto repeat = Translate(Key(SDL_KEYDOWN, c.sym, c.sc, 0, 1));
    ASSERT_EQ(repeat.size(), 2u);
    EXPECT_EQ(repeat[0].id, EVENT_KEYREPEAT);
    EXPECT_EQ(repeat[1].id, EVENT_KEYCHAR);
    EXPECT_EQ(Translate(Key(SDL_KEYUP, c.sym, c.sc)).size(), 1u);
  }
  // Other keys type through text input only.
  EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)).size(), 1u);
  EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB)).size(), 1u);
}

TEST(EventTranslate, TextInputGivesOneEventPerCodePoint) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // "a", e acute, euro sign, and a character outside the basic plane.
  std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1");
  auto out = Translate(e, ComputeLetterbox(800, 600, 800, 600), KMOD_LSHIFT);
  ASSERT_EQ(out.size(), 4u);
  const int expected[] = {'a', 0xE9, 0x20AC, 0x1F0A1};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].id, EVENT_KEYCHAR);
    EXPECT_EQ(out[i].data, expected[i]);
    EXPECT_EQ(out[i].mods, MOD_SHIFT);
  }
}

TEST(EventTranslate, MalformedTextIsSkipped) {
  struct Case {
    const char* text;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"", {}},
      {"\x80x", {'x'}},                   // stray continuation byte
      {"\xC3(", {'('}},                   // lead byte without its continuation
      {"\xC0\xAF", {}},                   // overlong "/"
      {"\xED\xA0\x80z", {'z'}},           // a surrogate half
      {"\xF4\x90\x80\x80", {}},           // past the last code point
      {"ab\xE2\x82", {'a', 'b'}},         // cut short at the end
  };
  for (const auto& c : cases) EXPECT_EQ(detail::DecodeUtf8(c.text), c.codes) << c.text;
}

TEST(EventTranslate, MouseButtonsSwapMiddleAndRight) {
  struct Case {
    Uint8 sdl;
    int game;
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3},
                        {SDL_BUTTON_X1, 0},   {SDL_BUTTON_X2, 0}};
  for (const auto& c : cases) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      auto out = Translate(Button(type, c.sdl, 10, 20), ComputeLetterbox(800, 600, 800, 600), KMOD_LCTRL);
      if (c.game == 0) {
        EXPECT_TRUE(out.empty());
        continue;
      }
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].id, type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP);
      EXPECT_EQ(out[0].data, c.game);
      EXPECT_EQ(out[0].x, 10);
      EXPECT_EQ(out[0].y, 20);
      EXPECT_EQ(out[0].mods, MOD_CONTROL);  // Control-click reads as a right click upstream
    }
  }
}

TEST(EventTranslate, WheelAndMotion) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  auto out = Translate(wheel);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].id, EVENT_MOUSEWHEEL);
  EXPECT_EQ(out[0].data, 2);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(Translate(wheel)[0].data, -2);
  wheel.wheel.y = 0;
  wheel.wheel.x = 3;
  EXPECT_TRUE(Translate(wheel).empty());

  auto move = Translate(Motion(799, 0));
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].id, EVENT_MOUSEMOVE);
  EXPECT_EQ(move[0].x, 799);
  EXPECT_EQ(move[0].y, 0);
}

TEST(Letterbox, FitsTheCanvasCentred) {
  struct Case {
    int w, h;
    int vx, vy, vw, vh;
  };
  const Case cases[] = {
      {800, 600, 0, 0, 800, 600},     // windowed
      {1024, 768, 0, 0, 1024, 768},   // same shape, scaled
      {1280, 720, 160, 0, 960, 720},  // wide desktop: bars left and right
      {1920, 1080, 240, 0, 1440, 1080},
      {800, 1000, 0, 200, 800, 600},  // tall: bars above and below
      {1280, 1024, 0, 32, 1280, 960},
      {0, 0, 0, 0, 1, 1},             // minimised: nothing degenerate
  };
  for (const auto& c : cases) {
    TLetterbox lb = ComputeLetterbox(c.w, c.h, 800, 600);
    EXPECT_EQ(lb.ViewX, c.vx) << c.w << "x" << c.h;
    EXPECT_EQ(lb.ViewY, c.vy) << c.w << "x" << c.h;
    EXPECT_EQ(lb.ViewW, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(lb.ViewH, c.vh) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, MousePositionsInLogicalPixels) {
  const TLetterbox wide = ComputeLetterbox(1280, 720, 800, 600);
  const TLetterbox tall = ComputeLetterbox(800, 1000, 800, 600);
  const TLetterbox scaled = ComputeLetterbox(1024, 768, 800, 600);
  struct Case {
    const TLetterbox* lb;
    int wx, wy, lx, ly;
  };
  const Case cases[] = {
      {&wide, 160, 0, 0, 0},        {&wide, 1119, 719, 799, 599}, {&wide, 640, 360, 400, 300},
      {&wide, 0, 0, -133, 0},       {&wide, 1279, 0, 932, 0},     // in the bars: outside the canvas
      {&tall, 0, 200, 0, 0},        {&tall, 400, 500, 400, 300},  {&tall, 799, 799, 799, 599},
      {&scaled, 512, 384, 400, 300}, {&scaled, 1023, 767, 799, 599}, {&scaled, 640, 480, 500, 375},
  };
  for (const auto& c : cases) {
    int lx = 0, ly = 0;
    WindowToLogical(*c.lb, c.wx, c.wy, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.wx << "," << c.wy;
    EXPECT_EQ(ly, c.ly) << c.wx << "," << c.wy;
    // The same mapping reaches the game through every mouse event: each
    // carries its own place, a press with no move before it too.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = c.wx;
    wheel.wheel.mouseY = c.wy;
    for (const SDL_Event& e : {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.wx, c.wy),
                               Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, c.wx, c.wy), wheel, Motion(c.wx, c.wy)}) {
      auto out = Translate(e, *c.lb);
      ASSERT_EQ(out.size(), 1u) << e.type;
      EXPECT_EQ(out[0].x, c.lx) << e.type;
      EXPECT_EQ(out[0].y, c.ly) << e.type;
    }
  }
}

// Steps of the pointer: the SDL event, where it then is in the window, and
// the ids the game gets (with where an entering puts the pointer).
struct Step {
  SDL_Event e;
  int wx, wy;
  std::vector<int> ids;
  int enterX = 0, enterY = 0;
};

template <size_t N>
void FollowSteps(detail::TPointerFollow follow, const TLetterbox& lb, const Step (&steps)[N]) {
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    std::vector<TEvent> out;
    for (TEvent ev : Translate(step.e, lb)) {
      if (ev.id == EVENT_MOUSEENTER) WindowToLogical(lb, step.wx, step.wy, ev.x, ev.y);  // as the queue does
      detail::FollowPointer(follow, lb, ev, step.wx, step.wy, out);
    }
    std::vector<int> ids;
    for (const TEvent& ev : out) ids.push_back(ev.id);
    EXPECT_EQ(ids, step.ids);
    for (const TEvent& ev : out) {
      if (ev.id != EVENT_MOUSEENTER) continue;
      EXPECT_EQ(ev.x, step.enterX);
      EXPECT_EQ(ev.y, step.enterY);
    }
  }
}

// A 16:9 window letterboxes the canvas between bars 160 pixels wide: the
// pointer over a bar is outside the picture for the game (it draws no arrow
// there; the system's pointer shows), and back on the picture it enters
// where it came back.
TEST(Letterbox, ThePointerOverABarHasLeftThePictureAndComesBackWhereItReturns) {
  using detail::TWindowPart;
  const TLetterbox wide = ComputeLetterbox(1280, 720, 800, 600);
  for (const auto& [wx, wy, part] : {std::tuple{160, 0, TWindowPart::Picture}, {1119, 719, TWindowPart::Picture},
                                     {159, 300, TWindowPart::Bar}, {1120, 300, TWindowPart::Bar},
                                     {0, 0, TWindowPart::Bar}, {1279, 719, TWindowPart::Bar},
                                     {-1, 300, TWindowPart::Outside}, {1280, 300, TWindowPart::Outside},
                                     {600, 720, TWindowPart::Outside}})
    EXPECT_EQ(detail::WindowPartAt(wide, wx, wy), part) << wx << "," << wy;

  const Step steps[] = {
      {Window(SDL_WINDOWEVENT_ENTER), 640, 360, {EVENT_MOUSEENTER}, 400, 300},
      {Motion(200, 360), 200, 360, {EVENT_MOUSEMOVE}},
      {Motion(100, 360), 100, 360, {EVENT_MOUSELEAVE, EVENT_MOUSEMOVE}},  // onto the left bar
      {Motion(50, 300), 50, 300, {EVENT_MOUSEMOVE}},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 300), 0, 0, {EVENT_MOUSEDOWN}},
      {Motion(480, 180), 480, 180, {EVENT_MOUSEENTER, EVENT_MOUSEMOVE}, 266, 150},  // back on the picture
      {Motion(1200, 180), 1200, 180, {EVENT_MOUSELEAVE, EVENT_MOUSEMOVE}},         // the right bar
      {Window(SDL_WINDOWEVENT_LEAVE), 0, 0, {}},  // out of the window from a bar: out already
      {Motion(1400, 180), 1400, 180, {EVENT_MOUSEMOVE}},  // a drag beyond the window
      {Window(SDL_WINDOWEVENT_ENTER), 1250, 700, {EVENT_MOUSELEAVE}},  // in over a bar: still out
      {Motion(640, 360), 640, 360, {EVENT_MOUSEENTER, EVENT_MOUSEMOVE}, 400, 300},
      {Window(SDL_WINDOWEVENT_LEAVE), 0, 0, {EVENT_MOUSELEAVE}},
  };
  FollowSteps(detail::TPointerFollow{}, wide, steps);
}

// Under XWayland the window opened where XWayland last had the pointer gets a
// crossing into it and a move to that place (SDL's, for the crossing) though
// the pointer may be far off: none of it reaches the game, nor a leaving,
// until the pointer moves over the window.
TEST(Letterbox, UnderXWaylandThePointerIsTakenAsInOnlyOnceItMovesOverTheWindow) {
  const TLetterbox plain = ComputeLetterbox(800, 600, 800, 600);
  const Step steps[] = {
      {Window(SDL_WINDOWEVENT_ENTER), 300, 200, {}},
      {Motion(300, 200), 300, 200, {}},
      {Window(SDL_WINDOWEVENT_LEAVE), 0, 0, {}},
      {Window(SDL_WINDOWEVENT_ENTER), 340, 220, {}},  // the window moved under it
      {Motion(340, 220), 340, 220, {}},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 340, 220), 340, 220, {EVENT_MOUSEDOWN}},
      {Motion(341, 220), 341, 220, {EVENT_MOUSEENTER, EVENT_MOUSEMOVE}, 341, 220},  // it moved: in
      {Motion(300, 200), 300, 200, {EVENT_MOUSEMOVE}},
      {Window(SDL_WINDOWEVENT_LEAVE), 0, 0, {EVENT_MOUSELEAVE}},
      {Window(SDL_WINDOWEVENT_ENTER), 500, 400, {EVENT_MOUSEENTER}, 500, 400},
  };
  detail::TPointerFollow stale;
  stale.stale = true;
  FollowSteps(stale, plain, steps);
}

}  // namespace
}  // namespace plat
