#pragma once
// What the graphics layer needs from the game object, without including the
// program core: the scroll offset of scrolled drawing, the image folder, the
// mouse and the key and click hits that cut a fade short, the fade and
// particle settings, the current screen's end-of-fade callbacks and the frame
// presentation (the volumes a fade carries are the audio host's). The program entry
// installs the game's host (SetGraphicsHost); until then, and in headless
// tests, the quiet defaults below serve: no key or click, fades on, nothing to
// stop or present. The screen is the canvas of common/canvas.h.
#include <string>

class TGraphicsHost {
 public:
  virtual ~TGraphicsHost() = default;

  // ---- Drawing ----
  // Game.ScrollX, Game.ScrollY: subtracted by scrolled sprite drawing.
  virtual float ScrollX() { return 0.0f; }
  virtual float ScrollY() { return 0.0f; }
  // Game.ImagePath, ending in "/".
  virtual std::string ImagePath() { return ""; }
  // Presents the back buffer (nothing while no display is open).
  virtual void Flip(bool /*sync*/) {}
  // ccFlipSync: the sync value of ordinary frames.
  virtual bool FlipSync() { return true; }

  // ---- Input ----
  // Game.Mouse: position and the buttons held (b1 left, b2 right).
  struct TMouseState {
    int x = 0, y = 0;
    int b1 = 0, b2 = 0;
  };
  virtual TMouseState Mouse() { return {}; }
  // Game.Mouse.GetMh(clear): presses of this tick; clear takes them.
  virtual int MouseHits(int /*clear*/) { return 0; }
  // KeyPressed(): the lowest key code with a press not yet taken, or -1.
  virtual int KeyPressed() { return -1; }
  // ccFlushAll(): drops pending key presses, typed characters and mouse hits.
  virtual void FlushAll() {}
  // ccMouseButtons() and ccAnyKeyPressed() of the polled input, used by the
  // blocking splash fade that runs outside the frame loop.
  virtual int PolledMouseButtons() { return 0; }
  virtual int PolledAnyKey() { return 0; }

  // ---- Settings ----
  // Game.Fade: 1 while screen fades are on.
  virtual int Fade() { return 1; }
  // Game.NoFade: 1 asks that the next fade finish at once.
  virtual int NoFade() { return 0; }
  virtual void SetNoFade(int /*value*/) {}
  // Game.FadeMouse: 1 draws the pointer under the fade layer.
  virtual int FadeMouse() { return 1; }
  // Game.FadeMusic, set by every fade-out.
  virtual void SetFadeMusic(int /*value*/) {}
  // Game.Particles: particle quantity in percent, 0 to 100.
  virtual int Particles() { return 80; }

  // ---- Screens ----
  // The current screen's PostFadeIn / PostFadeOut, when there is a screen.
  virtual void PostFadeIn() {}
  virtual void PostFadeOut() {}
  // Game.Mouse.Draw().
  virtual void DrawMouse() {}

  // ---- The system cursor (the pointer's UpdateCoords) ----
  // Game.FullScreen.
  virtual int FullScreen() { return 0; }
  // ccGetCursorPosOSX(): the cursor on the desktop, y counted up from the
  // bottom; false when no position is available.
  virtual bool CursorDesktopPos(int& /*x*/, int& /*y*/) { return false; }
  // Game.DesktopHeight.
  virtual int DesktopHeight() { return 0; }
  // Game.SetClientCoords(), then Game.ClientX and Game.ClientY.
  virtual void ClientCoords(int& x, int& y) { x = 0, y = 0; }
};

// The host in use; the default one until SetGraphicsHost.
TGraphicsHost& GraphicsHost();
// Installs a host the caller keeps alive; nullptr restores the default.
void SetGraphicsHost(TGraphicsHost* host);
