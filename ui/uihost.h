#pragma once
// What the widgets need from the game object, without including the program
// core: the keyboard (keys held and hit, typed characters, the flushes, the
// Esc switch dialogs take over), the game's mouse pointer, the menu and sound
// folders, whether a screen fade runs, and what the loading screen asks of the
// music and the screen switch. The program entry installs the game's host
// (SetUiHost); until then, and in headless tests, the quiet defaults below
// answer: no key held or hit, no character waiting, a pointer of this folder.
#include <string>

class TMousePointer;
class TScreen;  // the core's screen type, only handed back to the core

class TUiHost {
 public:
  virtual ~TUiHost() = default;

  // ---- Keyboard ----
  // KeyDown(key): non-zero while the key (a key code of platform/window/keycodes.h) is held.
  virtual int KeyDown(int /*key*/) { return 0; }
  // KeyHit(key): 1 when the key was pressed since it was last read, taking
  // that press; else 0.
  virtual int KeyHit(int /*key*/) { return 0; }
  // GetChar(): the next typed character (a code point), 0 when none waits.
  // Backspace, Enter and Esc arrive as 8, 13 and 27.
  virtual int GetChar() { return 0; }
  // FlushKeys(): drops pending key presses and typed characters.
  virtual void FlushKeys() {}
  // ccFlushAll(): FlushKeys, then drops the mouse hits as well.
  virtual void FlushAll() { FlushKeys(); }
  // Game.BlockKeys: 1 while a text field takes the keyboard.
  virtual void SetBlockKeys(int /*on*/) {}
  // Game.IgnoreEscapeKey: while 1 the frame loop leaves Esc to the screen and
  // its dialogs.
  virtual int IgnoreEscapeKey() { return EscapeIgnored; }
  virtual void SetIgnoreEscapeKey(int value) { EscapeIgnored = value; }

  // ---- Mouse ----
  // Game.Mouse: the game's pointer (position, buttons held and hit).
  virtual TMousePointer& GamePointer();
  // The height of the drawn pointer.
  virtual int PointerHeight() { return 0; }

  // ---- Folders and screens ----
  // Game.MenuPath and Game.SoundPath, each ending in "/".
  virtual std::string MenuPath() { return MenuFolder; }
  virtual std::string SoundPath() { return SoundFolder; }
  // Game.GameFade.Active: 1 while a screen fade runs (menus ignore the mouse).
  virtual int ScreenFading() { return 0; }
  // Game.Music: 1 while music is on.
  virtual int Music() { return 1; }
  // Game.MusicNone: no music is set while loading.
  virtual void MusicNone() {}
  // A fade-out of the screen fade (with the music channel when fadeMusic is
  // 1), after which the frame loop switches to the destination.
  virtual void FadeOutTo(TScreen* /*destination*/, int /*fadeMusic*/) {}

  // Values of the default host (tests set them).
  int EscapeIgnored = 0;
  std::string MenuFolder;
  std::string SoundFolder;
};

// The host in use; the quiet default until SetUiHost.
TUiHost& UiHost();
// Installs a host the caller keeps alive; nullptr restores the default.
void SetUiHost(TUiHost* host);
