#pragma once
// What the menu screens (title, mode choice, options, help, high scores and
// level select) share: menus with the mouse-over sound "buttonMO" and the
// click sound "buttonclick", buttons that grow to 1.15 under the pointer, the
// pointer sparkles, a fade-in over FADE_SPEED during which the screen's logic
// is held back, and leaving by a fade-out over FADE_SPEED during which the
// logic runs but no menu takes a click (the menus refuse clicks while any
// screen fade runs). A screen's extra menus live in unique_ptrs and are
// released when the next Load replaces them.
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"

class TButton;
class TImage;

// The growth under the pointer of the menu screens' buttons.
constexpr float MENU_SCALE_ON_MO = 1.15f;

class TMenuScreen : public TScreen {
 public:
  TMenuScreen() { PacedWhenQuiet = true; }
  // The background, a bank picture drawn centred on the screen.
  std::shared_ptr<TImage> Background;

  // A menu with the two menu sounds.
  static std::unique_ptr<TMenu> MakeMenu(float x, float y, int gap);
  // The growth under the pointer.
  static void Grow(TButton& button);
  // The pointer sparkles on (the bank picture "particle1").
  static void PointerSparklesOn();
  // The bank picture as the background, its handle at its centre.
  void LoadBackground(const std::string& bankName);

  // The base start, then the fade-in that holds the logic; the test build
  // reports the screen's menus.
  int Start() override;
  // The fade-out toward the destination.
  void LeaveTo(TScreen* destination);
  // The background centred, moved by the offset (a cleared screen without
  // one), alpha blending after.
  void DrawBackground(float offsetX = 0, float offsetY = 0) const;
  int Kill() override;

 protected:
  // Menus other than TScreen::Menu, reported by Start.
  virtual std::vector<const TMenu*> ExtraMenus() const { return {}; }
};
