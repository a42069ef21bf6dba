#pragma once
// The keyboard and mouse as the widgets see them. The key tables, the typed
// character queue and the polled mouse live in the program core, which this
// folder must not include; the core installs its own source at start-up
// (SetUiInput). Until then, and in headless tests, a quiet default answers:
// no key held, no character waiting, no mouse button down.
class TUiInput {
 public:
  virtual ~TUiInput() = default;

  // KeyDown(key): non-zero while the key (a Windows virtual-key number) is held.
  virtual int KeyDown(int /*key*/) { return 0; }
  // GetChar(): the next typed character (a code point), 0 when none waits.
  // Backspace, Enter and Esc arrive as 8, 13 and 27.
  virtual int GetChar() { return 0; }
  // FlushKeys(): drops pending key presses and typed characters.
  virtual void FlushKeys() {}
  // ccFlushAll(): FlushKeys, then drops the mouse hits as well.
  virtual void FlushAll() { FlushKeys(); }
  // Game.BlockKeys: 1 while a text field takes the keyboard.
  virtual void SetBlockKeys(int /*on*/) {}

  // Game.Mouse: position in logical pixels, buttons held (GetMb) and the
  // height of the drawn pointer.
  virtual int MouseX() { return 0; }
  virtual int MouseY() { return 0; }
  virtual int MouseButtonsHeld() { return 0; }
  virtual int PointerHeight() { return 0; }
};

// The source in use; the quiet default until SetUiInput.
TUiInput& UiInput();
// Installs a source the caller keeps alive; nullptr restores the default.
void SetUiInput(TUiInput* input);
