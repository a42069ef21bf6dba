#pragma once
// The mouse as every part of the program sees it: the pointer position in
// logical pixels, the wheel, the buttons held, the presses of the current
// logic tick, and the pointer picture the program draws itself. The frame
// loop's event drain writes the fields; widgets read them or ask GetMb and
// GetMh. The pointer also carries a decoration hook and its own particle
// list (the sparkles of the front-end screens), drawn under the picture.
// While the pointer is outside the window the system's own pointer shows
// there, so neither the picture nor the sparkles are drawn.
#include <functional>
#include <memory>
#include <string>

#include "graphics/particlelist.h"

class TImage;

class TMousePointer {
 public:
  int Active = 1;
  std::shared_ptr<TImage> Image;
  int ImageFrame = 0;
  std::string Ext = ".png";
  int Rotation = 0;
  std::shared_ptr<TImage> Image2;
  int Image2Frame = 0;
  int Image2xoff = 0, Image2yoff = 0;
  float Image2Scale = 1.0f;
  int x = 0, y = 0;
  int z = 0;
  int w = 0, h = 0;
  int b1 = 0, b2 = 0, b3 = 0;
  int mb = 0;
  int h1 = 0, h2 = 0, h3 = 0;
  int mh = 0;
  int offsetx = 0, offsety = 0;
  std::function<int()> ParticleFunc;
  std::unique_ptr<TParticleList> ParticleList = std::make_unique<TParticleList>();
  float SparkleCounter = 0.0f;
  int SparkleLength = 15;
  std::function<int(int, int)> UserDraw;

  int Inside = 1;  // 0 while the pointer is outside the window

  int On();
  int Off();
  // The pointer left the window: the sparkles go with it, none come until it
  // is back.
  int Leave();
  // The pointer came back over the window at (atX, atY): drawn there at once.
  int Enter(int atX, int atY);
  // Loads the image folder + name + Ext; fatal "Error loading bitmap " when missing.
  int Load(const std::string& name);
  int CalcSize();
  // Polls the platform's polled input (the game runs on the event queue instead).
  int Update();
  // Once per tick: 0 while inactive; else, over the window, the hook and, with
  // a hook, the particles; 1.
  int Manage();
  int UpdateCoords();
  int ClearButtons();
  int ClearMouseHit();
  int GetMb();
  int GetMh(int clear);
  int CalcButtonTotals();
  int Draw();

  // The event drain's steps for one button event (1 left, 2 right, 3 middle):
  // a press first forgets every press of the tick, so at most one is counted.
  int ButtonDown(int button);
  int ButtonUp(int button);
};

// The game's pointer (Game.Mouse) for code below the program core, as the
// widgets' host gives it (ui/uihost.h).
TMousePointer& GameMouse();
