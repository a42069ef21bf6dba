#pragma once
// What the graphics layer reads from the game object, without including the
// program core: the logical screen size, the scroll offset of scrolled
// drawing, the image folder and the polled mouse. The core installs its own
// host at start-up (SetGraphicsHost); until then, and in headless tests, the
// plain defaults below serve.
#include <string>

class TGraphicsHost {
 public:
  virtual ~TGraphicsHost() = default;

  // ScreenWidth, ScreenHeight: the logical screen.
  virtual int ScreenWidth() { return 800; }
  virtual int ScreenHeight() { return 600; }
  // Game.ScrollX, Game.ScrollY: subtracted by scrolled sprite drawing.
  virtual float ScrollX() { return 0.0f; }
  virtual float ScrollY() { return 0.0f; }
  // Game.ImagePath, ending in "/".
  virtual std::string ImagePath() { return ""; }

  // Game.Mouse: position and the buttons held (b1 left, b2 right).
  struct TMouseState {
    int x = 0, y = 0;
    int b1 = 0, b2 = 0;
  };
  virtual TMouseState Mouse() { return {}; }
};

// The host in use; the default one until SetGraphicsHost.
TGraphicsHost& GraphicsHost();
// Installs a host the caller keeps alive; nullptr restores the default.
void SetGraphicsHost(TGraphicsHost* host);
