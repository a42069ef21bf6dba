#pragma once
// The keyboard as the rest of the game sees it: tables filled once per logic
// tick from the platform's event queue (key hits and held keys by
// Windows virtual-key code, a ring of typed characters), and the bulk input
// helpers. While polled input is on (around blocking prompts) the functions
// that have a polled branch answer from the platform's own polled state.
#include <array>

#include "platform/window/keycodes.h"

extern std::array<int, plat::kKeyCodes> Keys;      // presses per key code not yet consumed
extern std::array<int, plat::kKeyCodes> KeyStates;  // 1 while the key is held
extern std::array<int, 256> charQueue;  // ring of typed characters
extern int charGet;                     // characters read from the ring so far
extern int charPut;                     // characters written to the ring so far
extern int ccPolledInputState;          // 1 while polled input is on
extern int MouseVisible;                // 1 while the system pointer is shown by ccMouseShowHide

// Framework keys; with IgnoreFrameworkKeys and IgnoreDebugKey set only the
// pause key is live.
extern const int FRAMEWORK_PAUSE_KEY;
extern const int FRAMEWORK_VOLUME_DOWN_KEY;
extern const int FRAMEWORK_VOLUME_UP_KEY;
extern const int FRAMEWORK_EXIT_KEY;
extern const int FRAMEWORK_FULLSCREEN_KEY;
extern const int FRAMEWORK_BOSS_KEY;
extern const int FRAMEWORK_MUSIC_KEY;
extern const int FRAMEWORK_SOUND_KEY;
extern const int FRAMEWORK_FAST_KEY;
extern const int FRAMEWORK_SLOW_KEY;
extern const int FRAMEWORK_SCREENSHOT_KEY;
extern const int FRAMEWORK_FLIPSYNC_KEY;
extern const int FRAMEWORK_NOTIMING_KEY;
extern const int FRAMEWORK_VSYNC_KEY;
extern const int FRAMEWORK_GRAPHICS_KEY;
extern const int FRAMEWORK_SOUNDDRIVER_KEY;
extern const int FRAMEWORK_DEBUG_KEY;

// The key events of a tick, in the order the window system reported them,
// as the event drain hands them over. An Enter pressed while an Alt is held
// is an Alt+Enter however soon the Alt comes up after it: it is noted for
// TakeAltEnter, and neither it nor the character it (or its repeat) types
// reaches a screen or a text field as an Enter.
void TakeKeyDown(int key);
void TakeKeyUp(int key);
void TakeKeyRepeat(int key);
void TakeTypedChar(int c);
// True once for each Alt+Enter pressed since it was last taken or the keys
// were flushed.
bool TakeAltEnter();

// Codes outside 0-255 touch no table entry and answer 0.
int KeyHit(int key);
int KeyDown(int key);
int GetChar();
int AnyKeyPressed();
int KeyPressed();
// Forgets the presses not yet taken, the typed characters and the keys held,
// all but the modifiers the window system still holds (see plat::KeyHeld).
int FlushKeys();
// FlushKeys but for the typed characters, which stay for the text field
// that has the keyboard.
int FlushKeyPresses();
int FlushKey(int key);
int FlushMouse();

// Stores a typed character in the ring; dropped when 256 wait unread.
void PutChar(int c);

// --- Bulk input helpers ---------------------------------------------------------
int ccAnyInput();
int ccAnyKeyPressed();
int ccControlDown();
int ccShiftDown();
int ccFlushAll();
int ccEnablePolledInput();
int ccDisablePolledInput();
int ccMouseHit();
int ccMouseButtons();
int ccMouseDown();
int ccMouseDownTotal();
int ccMouseShowHide();
// Both waits read the platform's polled input (which pumps the system's
// events), switching it on for their duration when it is off.
int ccWaitForKeyOrMouse();
int ccWaitForTime(float ms);
int IsMouseInside(int x1, int y1, int x2, int y2);
int qmCheckMouseOverPosition(int x1, int y1, int x2, int y2);
float ccCalcPan(float x);
int ccFixMacWindowY(int y, int height);
