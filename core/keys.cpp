#include "core/keys.h"

#include <utility>

#include "core/game.h"
#include "core/qmmouse.h"
#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/input.h"
#include "platform/window/keycodes.h"

std::array<int, plat::kKeyCodes> Keys{};
std::array<int, plat::kKeyCodes> KeyStates{};
std::array<int, 256> charQueue{};
int charGet = 0;
int charPut = 0;
int ccPolledInputState = 0;
int MouseVisible = 0;

const int FRAMEWORK_PAUSE_KEY = 'P';
const int FRAMEWORK_VOLUME_DOWN_KEY = plat::kKeyMinus;
const int FRAMEWORK_VOLUME_UP_KEY = plat::kKeyEquals;
const int FRAMEWORK_EXIT_KEY = 'X';
const int FRAMEWORK_FULLSCREEN_KEY = 'F';
const int FRAMEWORK_BOSS_KEY = 'B';
const int FRAMEWORK_MUSIC_KEY = 'M';
const int FRAMEWORK_SOUND_KEY = 'S';
const int FRAMEWORK_FAST_KEY = 'T';
const int FRAMEWORK_SLOW_KEY = 'L';
const int FRAMEWORK_SCREENSHOT_KEY = plat::kKeyF12;
const int FRAMEWORK_FLIPSYNC_KEY = 'I';
const int FRAMEWORK_NOTIMING_KEY = 'N';
const int FRAMEWORK_VSYNC_KEY = 'V';
const int FRAMEWORK_GRAPHICS_KEY = 'G';
const int FRAMEWORK_SOUNDDRIVER_KEY = 'H';
const int FRAMEWORK_DEBUG_KEY = 'D';

namespace {

bool InTable(int key) { return key >= 0 && key < plat::kKeyCodes; }

// Alt+Enter presses not yet taken, and whether the last Enter press (or
// repeat) was one: its typed character then goes nowhere.
int altEnterHits = 0;
bool enterWithAlt = false;

bool AltHeld() { return KeyStates[plat::kKeyLeftAlt] != 0 || KeyStates[plat::kKeyRightAlt] != 0; }

// A flush forgets the presses not yet taken, the typed characters and the
// keys held, but not a modifier the window system still holds: an Alt held
// through a switch to full screen (a new window, its keyboard focus, the
// keys flushed on the way) or a change of screen is still held for the next
// Enter, which is an Alt+Enter then, never an Enter. The platform's answer
// stands however many of its events a flush dropped.
void TakeHeldModifiers() {
  for (const int key : plat::kModifierKeys) KeyStates[static_cast<size_t>(key)] = plat::KeyHeld(key) ? 1 : 0;
}

// Runs `wait` with polled input on, switching it on only for the duration.
template <class F>
int WithPolledInput(F wait) {
  const bool wasOn = ccPolledInputState != 0;
  if (!wasOn) ccEnablePolledInput();
  const int result = wait();
  if (!wasOn) ccDisablePolledInput();
  return result;
}

}  // namespace

void TakeKeyDown(int key) {
  if (!InTable(key)) return;
  KeyStates[key] = 1;
  if (key == plat::kKeyEnter) {
    enterWithAlt = AltHeld();
    if (enterWithAlt) {
      ++altEnterHits;
      return;
    }
  }
  Keys[key] += 1;
}

void TakeKeyUp(int key) {
  if (InTable(key)) KeyStates[key] = 0;
}

void TakeKeyRepeat(int key) {
  if (key == plat::kKeyEnter) enterWithAlt = AltHeld();
}

void TakeTypedChar(int c) {
  if (c == plat::kKeyEnter && std::exchange(enterWithAlt, false)) return;
  PutChar(c);
}

bool TakeAltEnter() {
  if (altEnterHits == 0) return false;
  --altEnterHits;
  return true;
}

int KeyHit(int key) {
  if (!InTable(key)) return 0;
  if (ccPolledInputState) return plat::PolledKeyHit(key) ? 1 : 0;
  if (Keys[key] == 0) return 0;
  Keys[key] = 0;
  return 1;
}

int KeyDown(int key) {
  if (!InTable(key)) return 0;
  if (ccPolledInputState) return plat::PolledKeyDown(key) ? 1 : 0;
  return KeyStates[key];
}

int GetChar() {
  if (ccPolledInputState) return plat::PolledGetChar();
  if (charGet == charPut) return 0;
  const int c = charQueue[charGet & 255];
  charGet += 1;
  return c;
}

int AnyKeyPressed() {
  for (int k = 0; k < plat::kKeyCodes; ++k)
    if (Keys[k] == 1) return 1;
  return 0;
}

int KeyPressed() {
  for (int k = 0; k < plat::kKeyCodes; ++k)
    if (Keys[k] == 1) return k;
  return -1;
}

int FlushKeys() {
  if (ccPolledInputState) {
    plat::PolledFlushKeys();
    return 0;
  }
  FlushKeyPresses();
  charGet = 0;
  charPut = 0;
  return 0;
}

int FlushKeyPresses() {
  if (ccPolledInputState) {
    plat::PolledFlushKeys();
    return 0;
  }
  Keys.fill(0);
  KeyStates.fill(0);
  TakeHeldModifiers();
  altEnterHits = 0;
  enterWithAlt = false;
  return 0;
}

int FlushKey(int key) {
  if (InTable(key)) {
    Keys[key] = 0;
    KeyStates[key] = 0;
  }
  if (key == plat::kKeyEnter) altEnterHits = 0;
  return 0;
}

int FlushMouse() {
  if (ccPolledInputState) {
    plat::PolledFlushMouse();
    return 0;
  }
  if (Game) Game->Mouse.ClearButtons();
  return 0;
}

void PutChar(int c) {
  if (charPut - charGet >= 256) return;
  charQueue[charPut & 255] = c;
  charPut += 1;
}

int ccAnyInput() {
  if (ccAnyKeyPressed()) return 1;
  return ccMouseHit() ? 1 : 0;
}

int ccAnyKeyPressed() {
  for (int k = 0; k < plat::kKeyCodes; ++k)
    if (KeyHit(k)) return 1;
  return 0;
}

int ccControlDown() { return KeyDown(plat::kKeyLeftControl) ? 1 : KeyDown(plat::kKeyRightControl); }
int ccShiftDown() { return KeyDown(plat::kKeyLeftShift) ? 1 : KeyDown(plat::kKeyRightShift); }

int ccFlushAll() {
  FlushKeys();
  FlushMouse();
  return 0;
}

int ccEnablePolledInput() {
  plat::EnablePolledInput();
  ccPolledInputState = 1;
  return 0;
}

int ccDisablePolledInput() {
  plat::DisablePolledInput();
  ccPolledInputState = 0;
  plat::PumpEvents();
  plat::FlushEvents();
  TakeHeldModifiers();
  // What the wait took is not acted on: no button stays held by a press
  // made before or during it (their releases stay queued, and change nothing).
  if (Game) Game->Mouse.ClearButtons();
  return 0;
}

int ccMouseHit() {
  for (int b = 1; b <= 3; ++b)
    if (plat::PolledMouseHit(b)) return 1;
  return 0;
}

int ccMouseButtons() { return plat::PolledMouseHit(1) + plat::PolledMouseHit(2) + plat::PolledMouseHit(3); }

int ccMouseDown() {
  return plat::PolledMouseDown(1) || plat::PolledMouseDown(2) || plat::PolledMouseDown(3) ? 1 : 0;
}

int ccMouseDownTotal() {
  return int(plat::PolledMouseDown(1)) + int(plat::PolledMouseDown(2)) + int(plat::PolledMouseDown(3));
}

int ccMouseShowHide() {
  plat::TEvent ev;
  if (!plat::PollEvent(ev)) return 0;
  if (ev.id == plat::EVENT_MOUSELEAVE) {
    plat::ShowPointer();
    MouseVisible = 1;
  } else if (ev.id == plat::EVENT_MOUSEENTER) {
    plat::HidePointer();
    MouseVisible = 0;
  }
  return 0;
}

int ccWaitForKeyOrMouse() {
  return WithPolledInput([] {
    ccFlushAll();
    while (!ccAnyKeyPressed() && !ccMouseHit() && !plat::QuitPending()) plat::Delay(1);
    ccFlushAll();
    return 0;
  });
}

int ccWaitForTime(float ms) {
  if (ms < 0) return 0;
  return WithPolledInput([ms] {
    const float start = static_cast<float>(plat::MilliSecs());
    for (;;) {
      const float now = static_cast<float>(plat::MilliSecs());
      if (ccMouseButtons() || ccAnyKeyPressed() || plat::QuitPending()) return -1;
      if (now - start > ms) return 0;
      plat::Delay(1);
    }
  });
}

int IsMouseInside(int x1, int y1, int x2, int y2) {
  if (!Game) return 0;
  const int mx = Game->Mouse.x, my = Game->Mouse.y;
  return x1 < mx && mx < x2 && y1 < my && my < y2 ? 1 : 0;
}

int qmCheckMouseOverPosition(int x1, int y1, int x2, int y2) {
  return x1 <= qmouse.x && qmouse.x <= x2 && y1 <= qmouse.y && qmouse.y <= y2 ? 1 : 0;
}

float ccCalcPan(float x) {
  return (x - static_cast<float>(ScreenWidth / 2)) / static_cast<float>(ScreenWidth);
}

int ccFixMacWindowY(int y, int height) { return height - (y + ScreenHeight); }
