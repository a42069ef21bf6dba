#pragma once
// The base of every screen. The frame loop knows screens only through this
// type: `Logic` once per tick, `Draw` once per frame, `SetEscDestination` on
// Esc, and `PreStart` when a change makes the screen current. The default is
// a plain menu screen: background image, optional header and menu.
#include <memory>
#include <string>

#include "ui/menu.h"

class TImage;
class TSprite;

class TScreen {
 public:
  TScreen();
  virtual ~TScreen();

  std::unique_ptr<TImage> Image;  // the full-screen background
  std::shared_ptr<TSprite> Header;
  std::string Ext = ".png";
  std::unique_ptr<TMenu> Menu;
  std::string name;
  int StopKill = 0;
  int StopInit = 0;
  TScreen* Destination = nullptr;
  // Without input, what moves on this screen moves on its own and slowly (a
  // pulse, the pointer's sparkles): once input has stopped for a while, the
  // frame loop builds a frame only every rest pass (see TGame::SkipDrawAtRest).
  bool PacedWhenQuiet = false;

  virtual int ImageLoad(const std::string& file, int flags, int precache);
  virtual int HeaderLoad(const std::string& file, float x, float y, int precache);
  virtual int PreStart();
  virtual int ResetStops();
  virtual int Load();
  virtual int Start();
  virtual int CoreStart();
  virtual int PostFadeIn();
  virtual int PostFadeOut();
  virtual int Kill();
  virtual int Logic();
  virtual int Draw();
  // Names the Esc destination in Game.DestinationTScreen and answers the fade
  // length in milliseconds (0: FADE_SPEED).
  virtual int SetEscDestination();
  virtual int SpecificKeys();
};

// The destination whose change ends the program.
class TExitScreen : public TScreen {};
