#pragma once
// One picture drawn over another with an alpha that rises over a timer: the
// in-game screen changes its background with it.
#include <memory>

#include "graphics/animation.h"

class TImage;

class TCrossFade {
 public:
  std::shared_ptr<TImage> Image1;  // drawn solid underneath
  std::shared_ptr<TImage> Image2;  // fades in over it
  float X1 = 0, Y1 = 0;
  float X2 = 0, Y2 = 0;
  std::unique_ptr<TAnimation> Anim;

  static std::unique_ptr<TCrossFade> Create(std::shared_ptr<TImage> image1, std::shared_ptr<TImage> image2, int ms);
  int Draw();
  int Init(std::shared_ptr<TImage> image1, std::shared_ptr<TImage> image2, int ms);
  int Manage();
  int SetImage1Coords(float x, float y);
  int SetImage2Coords(float x, float y);
};
