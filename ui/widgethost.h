#pragma once
// What the buttons, menus and dialogs read from the game object beyond the
// keyboard and mouse of uiinput.h: single key presses (KeyHit), the Esc
// switch that dialogs take over while they are open, the menu and sound
// folders, and whether a screen fade is running. The core installs its own
// host at start-up (SetWidgetHost); until then, and in headless tests, the
// plain defaults below serve: no key press, no fade, empty folders.
#include <string>

class TWidgetHost {
 public:
  virtual ~TWidgetHost() = default;

  // KeyHit(key): 1 when the key (a Windows virtual-key number) was pressed
  // since it was last read, taking that press; else 0.
  virtual int KeyHit(int /*key*/) { return 0; }

  // Game.IgnoreEscapeKey: while 1 the frame loop leaves Esc to the screen and
  // its dialogs.
  virtual int IgnoreEscapeKey() { return EscapeIgnored; }
  virtual void SetIgnoreEscapeKey(int value) { EscapeIgnored = value; }

  // Game.MenuPath and Game.SoundPath, each ending in "/".
  virtual std::string MenuPath() { return MenuFolder; }
  virtual std::string SoundPath() { return SoundFolder; }

  // Game.GameFade.Active: 1 while a screen fade runs (menus ignore the mouse).
  virtual int ScreenFading() { return 0; }

  // Values of the default host (tests set them).
  int EscapeIgnored = 0;
  std::string MenuFolder;
  std::string SoundFolder;
};

// The host in use; the default one until SetWidgetHost.
TWidgetHost& WidgetHost();
// Installs a host the caller keeps alive; nullptr restores the default.
void SetWidgetHost(TWidgetHost* host);
