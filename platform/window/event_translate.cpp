/*
 * Translation runs in two steps that keep no state of their own. TranslateEvent turns one SDL
 * event into zero or more TEvents, using VirtualKey, ModsFromSDL, GameButton and DecodeUtf8 for
 * the values and the letterbox for positions. FollowPointer then takes one translated event with
 * its window pixel and decides which entering, leaving and move events are passed on. What it
 * remembers lives in the caller's TPointerFollow, so events must reach it in the order they
 * happened.
 */
#include "platform/window/event_translate.h"

#include <string_view>
#include <utility>

#include "platform/window/keycodes.h"

namespace plat::detail {
namespace {

struct TKeyEntry {
  SDL_Keycode sym;
  int vk;
};

// Keys identified by what they mean, whatever the layout.
constexpr TKeyEntry kSymbolKeys[] = {
    {SDLK_BACKSPACE, kKeyBackspace},
    {SDLK_TAB, kKeyTab},
    {SDLK_CLEAR, 12},
    {SDLK_RETURN, kKeyEnter},
    {SDLK_KP_ENTER, kKeyEnter},
    {SDLK_RETURN2, kKeyEnter},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, kKeyEsc},
    {SDLK_SPACE, kKeySpace},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_END, kKeyEnd},
    {SDLK_HOME, kKeyHome},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, kKeyDown},
    {SDLK_SELECT, 41},
    {SDLK_EXECUTE, 43},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_DELETE, kKeyDelete},
    {SDLK_HELP, 47},
    {SDLK_LGUI, kKeyLeftSystem},
    {SDLK_RGUI, kKeyRightSystem},
    {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DECIMAL, 110},
    {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, kKeyF1},
    {SDLK_F2, 113},
    {SDLK_F3, 114},
    {SDLK_F4, 115},
    {SDLK_F5, 116},
    {SDLK_F6, 117},
    {SDLK_F7, 118},
    {SDLK_F8, 119},
    {SDLK_F9, 120},
    {SDLK_F10, 121},
    {SDLK_F11, 122},
    {SDLK_F12, kKeyF12},
    {SDLK_F13, 124},
    {SDLK_F14, 125},
    {SDLK_F15, 126},
    {SDLK_F16, 127},
    {SDLK_F17, 128},
    {SDLK_F18, 129},
    {SDLK_F19, 130},
    {SDLK_F20, 131},
    {SDLK_F21, 132},
    {SDLK_F22, 133},
    {SDLK_F23, 134},
    {SDLK_F24, 135},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_LSHIFT, kKeyLeftShift},
    {SDLK_RSHIFT, kKeyRightShift},
    {SDLK_LCTRL, kKeyLeftControl},
    {SDLK_RCTRL, kKeyRightControl},
    {SDLK_LALT, kKeyLeftAlt},
    {SDLK_RALT, kKeyRightAlt},
    {SDLK_MODE, kKeyRightAlt},
};

struct TScanEntry {
  SDL_Scancode scancode;
  int vk;
};

// Punctuation keys go by their place on the keyboard, as the Windows codes
// for them are named after a US keyboard.
constexpr TScanEntry kPlaceKeys[] = {
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_EQUALS, kKeyEquals}, {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, kKeyMinus},  {SDL_SCANCODE_PERIOD, 190},        {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219},   {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// The position is not clamped: a pointer on a bar or outside the window gets coordinates below 0
// or past the canvas.
TEvent MouseEvent(int id, int data, int wx, int wy, const TLetterbox& lb, int mods) {
  TEvent ev;
  ev.id = id;
  ev.data = data;
  ev.mods = mods;
  WindowToLogical(lb, wx, wy, ev.x, ev.y);
  return ev;
}

TEvent SimpleEvent(int id, int data = 0, int mods = 0) {
  TEvent ev;
  ev.id = id;
  ev.data = data;
  ev.mods = mods;
  return ev;
}

}  // namespace

// The symbol is tried before the position, so the order of the tests matters. On a French layout
// the key at SDL_SCANCODE_SEMICOLON gives SDLK_m and returns 77 ('M'); testing the place table
// first would return 186.
int VirtualKey(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  for (const auto& k : kSymbolKeys)
    if (k.sym == sym) return k.vk;
  // Letters and digits on layouts whose symbols are not ASCII ones.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL numbers the digit row's scancodes 1 to 9 and then 0, so zero can't share the range test.
  // SDL_SCANCODE_3 gives '1' + 2, which is 51.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return '0';
  for (const auto& k : kPlaceKeys)
    if (k.scancode == scancode) return k.vk;
  return -1;
}

// Each KMOD_ mask covers the left and right key together, so either side sets the bit. Lock keys
// such as Caps Lock set none.
int ModsFromSDL(Uint16 sdlMods) {
  int mods = 0;
  if (sdlMods & KMOD_SHIFT) mods |= MOD_SHIFT;
  if (sdlMods & KMOD_CTRL) mods |= MOD_CONTROL;
  if (sdlMods & KMOD_ALT) mods |= MOD_OPTION;
  if (sdlMods & KMOD_GUI) mods |= MOD_SYSTEM;
  return mods;
}

// SDL counts the middle button as 2 and the right one as 3, the reverse of the game's order, so
// the number can't be passed through.
int GameButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

std::vector<int> DecodeUtf8(std::string_view text, int replacement) {
  std::vector<int> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    // min is the smallest code point that needs this length. The bytes C0 80 decode to 0, below
    // 0x80, and are refused as overlong.
    unsigned cp = 0, min = 0;
    if (c < 0x80) {
      len = 1, cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    }
    // len stays 0 for a stray continuation byte or a lead of F8 and above. The length is checked
    // here, before the loop, so that text[i + k] never reads past the end.
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      ok = (cc & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      out.push_back(static_cast<int>(cp));
      i += len;
    } else {
      // The byte starts no character; what follows it is read afresh.
      if (replacement != 0) out.push_back(replacement);
      // Only one byte is passed over, whatever length the lead byte promised. With a replacement
      // of 63, the bytes E2 41 give 63 and then 65, so the letter is not lost.
      ++i;
    }
  }
  return out;
}

int TranslateEvent(const SDL_Event& e, const TLetterbox& lb, Uint16 keyboardMods, std::vector<TEvent>& out) {
  size_t before = out.size();
  switch (e.type) {
    case SDL_QUIT: out.push_back(SimpleEvent(EVENT_APPTERMINATE)); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(SimpleEvent(EVENT_APPSUSPEND)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(SimpleEvent(EVENT_APPRESUME)); break;
        case SDL_WINDOWEVENT_CLOSE: out.push_back(SimpleEvent(EVENT_APPTERMINATE)); break;
        // No position is set here, so x and y stay 0; FollowPointer judges the place by the window
        // pixel it is given.
        case SDL_WINDOWEVENT_ENTER: out.push_back(SimpleEvent(EVENT_MOUSEENTER)); break;
        case SDL_WINDOWEVENT_LEAVE: out.push_back(SimpleEvent(EVENT_MOUSELEAVE)); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
      // Drops keys without a code (-1) and keeps every code below kKeyCodes, the size of the key
      // tables.
      if (vk < 0 || vk > 255) break;
      int mods = ModsFromSDL(e.key.keysym.mod);
      int id = e.type == SDL_KEYUP ? EVENT_KEYUP : (e.key.repeat ? EVENT_KEYREPEAT : EVENT_KEYDOWN);
      // The press goes in ahead of the character it types. Keypad Enter also maps to 13, so it
      // types a 13 as well.
      out.push_back(SimpleEvent(id, vk, mods));
      // These keys type no text through SDL, yet text entry needs them as
      // characters; their repeats type again, like any held key.
      if (e.type == SDL_KEYDOWN && (vk == 8 || vk == 13 || vk == 27))
        out.push_back(SimpleEvent(EVENT_KEYCHAR, vk, mods));
      break;
    }
    case SDL_TEXTINPUT: {
      int mods = ModsFromSDL(keyboardMods);
      // One event for each code point, so "é" (C3 A9) gives a single event with data 233.
      // Malformed bytes are left out, as no replacement is passed.
      for (int cp : DecodeUtf8(e.text.text)) out.push_back(SimpleEvent(EVENT_KEYCHAR, cp, mods));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = GameButton(e.button.button);
      if (b == 0) break;
      int id = e.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP;
      out.push_back(MouseEvent(id, b, e.button.x, e.button.y, lb, ModsFromSDL(keyboardMods)));
      break;
    }
    case SDL_MOUSEMOTION:
      out.push_back(MouseEvent(EVENT_MOUSEMOVE, 0, e.motion.x, e.motion.y, lb, ModsFromSDL(keyboardMods)));
      break;
    case SDL_MOUSEWHEEL: {
      int d = e.wheel.y;
      // With flipped scrolling SDL reports the opposite sign; negating it gives the wheel's own
      // direction, so a y of -1 becomes 1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      if (d == 0) break;  // sideways scrolling only
#if SDL_VERSION_ATLEAST(2, 26, 0)
      out.push_back(MouseEvent(EVENT_MOUSEWHEEL, d, e.wheel.mouseX, e.wheel.mouseY, lb, ModsFromSDL(keyboardMods)));
#else
      // Older SDL gives a turn no place: the pointer's as SDL has it.
      int wx = 0, wy = 0;
      SDL_GetMouseState(&wx, &wy);
      out.push_back(MouseEvent(EVENT_MOUSEWHEEL, d, wx, wy, lb, ModsFromSDL(keyboardMods)));
#endif
      break;
    }
    default: break;
  }
  return static_cast<int>(out.size() - before);
}

// The right and bottom edges are exclusive. With an 800 wide picture at ViewX 100 in a 1000 wide
// window, pixels 100 to 899 are picture, 99 and 900 are bars, and 1000 is outside.
TWindowPart WindowPartAt(const TLetterbox& lb, int wx, int wy) {
  if (wx < 0 || wy < 0 || wx >= lb.WindowW || wy >= lb.WindowH) return TWindowPart::Outside;
  const bool picture = wx >= lb.ViewX && wy >= lb.ViewY && wx < lb.ViewX + lb.ViewW && wy < lb.ViewY + lb.ViewH;
  return picture ? TWindowPart::Picture : TWindowPart::Bar;
}

namespace {

// The pointer's entering where a move put it.
TEvent EnterAt(const TEvent& move) {
  TEvent enter = SimpleEvent(EVENT_MOUSEENTER, 0, move.mods);
  enter.x = move.x;
  enter.y = move.y;
  return enter;
}

// Only entering, leaving and moves change place; presses, releases and wheel turns pass through as
// they are, even over a bar.
void FollowPart(TWindowPart& place, const TEvent& ev, TWindowPart part, std::vector<TEvent>& out) {
  switch (ev.id) {
    case EVENT_MOUSEENTER:
      // An entering whose pixel lies outside the window counts as onto the picture.
      place = part == TWindowPart::Bar ? TWindowPart::Bar : TWindowPart::Picture;
      out.push_back(place == TWindowPart::Bar ? SimpleEvent(EVENT_MOUSELEAVE) : ev);
      return;
    case EVENT_MOUSELEAVE:
      // place becomes Outside in either case; the exchange hands back the old value for the test.
      // From a bar the game has already had its leaving.
      if (std::exchange(place, TWindowPart::Outside) != TWindowPart::Bar) out.push_back(ev);
      return;
    case EVENT_MOUSEMOVE:
      // The crossing is appended before the move that caused it. With the picture at 100 to 899, a
      // move from it to 50 gives 1030 then 1027, and one back to 120 gives 1029 then 1027, both at
      // logical x 20 for an 800 wide canvas. Moves outside the window match neither branch and
      // leave place alone.
      if (part == TWindowPart::Bar && place != TWindowPart::Bar) {
        place = TWindowPart::Bar;
        out.push_back(SimpleEvent(EVENT_MOUSELEAVE));
      } else if (part == TWindowPart::Picture && place == TWindowPart::Bar) {
        place = TWindowPart::Picture;
        out.push_back(EnterAt(ev));
      }
      out.push_back(ev);
      return;
    default:
      out.push_back(ev);
      return;
  }
}

}  // namespace

void FollowPointer(TPointerFollow& follow, const TLetterbox& lb, const TEvent& ev, int wx, int wy,
                   std::vector<TEvent>& out) {
  // Forgetting the crossing makes the next entering or move count as a new one, whose place is
  // recorded afresh.
  if (follow.stale && ev.id == EVENT_MOUSELEAVE) {
    follow.crossed = false;
    return;
  }
  if (follow.stale && (ev.id == EVENT_MOUSEENTER || ev.id == EVENT_MOUSEMOVE)) {
    const bool atCrossing = follow.crossed && wx == follow.crossX && wy == follow.crossY;
    // A move with no crossing before it is taken as the crossing itself. After an entering at (40,
    // 50), a move to (40, 50) is swallowed too, while one to (41, 50) gets past and ends the stale
    // state.
    if (ev.id == EVENT_MOUSEENTER || !follow.crossed || atCrossing) {
      follow.crossed = true;
      follow.crossX = wx;
      follow.crossY = wy;
      return;
    }
    follow.stale = false;
    // The entering was swallowed while stale, so it is made up here and goes ahead of the move.
    // Without it the game would see moves from a pointer it still has outside, as FollowPart adds
    // an entering only when coming off a bar.
    if (ev.id == EVENT_MOUSEMOVE && follow.place == TWindowPart::Outside)
      FollowPart(follow.place, EnterAt(ev), WindowPartAt(lb, wx, wy), out);
  }
  FollowPart(follow.place, ev, WindowPartAt(lb, wx, wy), out);
}

}  // namespace plat::detail
