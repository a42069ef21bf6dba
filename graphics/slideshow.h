#pragma once
// Full-screen pictures played one after another, each with an entrance, a
// hold and an exit transition: fading from or to black, cross-fading over
// the previous picture, scrolling and zooming, optionally through a scaled
// mask image, with optional letter-box bars.
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "graphics/gameimage.h"

class TTransitionEffect {
 public:
  enum : int { HOLD = 0, FADE_IN = 1, FADE_OUT = 2, CROSS_FADE = 3 };
  int EffectType = HOLD;
  int Length = 0;  // logic ticks
  float ScrollSpeedX = 0, ScrollSpeedY = 0;
  float ZoomSpeed = 0;
  std::shared_ptr<TGameImage> MaskImage;
  float MaskStartSize = 1.0f, MaskEndSize = 1.0f;
  int MaskAndFade = 0;

  static std::shared_ptr<TTransitionEffect> Create(int type, int ms);
  // A copy of every field.
  std::shared_ptr<TTransitionEffect> CreateCopy() const;
};

class TSlide {
 public:
  std::string name;
  std::shared_ptr<TGameImage> Image;
  std::shared_ptr<TTransitionEffect> InEffect, HoldEffect, OutEffect;
  std::shared_ptr<TTransitionEffect> CurrentEffect;
  float Counter = 0;
  float x = 0, y = 0;
  float ox = 0, oy = 0;
  float scale = 1.0f;
  int Centred = 1;
  std::shared_ptr<TSlide> LastSlide;
  std::function<int(TSlide&)> UserManage;
  std::function<void(TSlide&)> UserDraw;

  static std::shared_ptr<TSlide> Create(const std::string& path, int flags, int centred,
                                        std::shared_ptr<TTransitionEffect> in,
                                        std::shared_ptr<TTransitionEffect> hold,
                                        std::shared_ptr<TTransitionEffect> out, const std::string& name);
  int CentreCoords();
  int Kill();
  int StoreOriginalCoords();
  // One tick: 1 when the slide's last transition has ended, else 0.
  int Manage();
  int Draw();
  int DrawMask(float size);

 private:
  // The picture moved by its own current transition.
  void Drift();
  // Counter / Length of the current transition; a transition under one tick
  // (or none at all) counts as complete.
  float Progress() const;
};

class TSlideShow {
 public:
  std::list<std::shared_ptr<TSlide>> Items;
  int CurrentSlide = 0;
  int LetterBoxHeight = 0;
  int Finished = 0;

  static std::unique_ptr<TSlideShow> Create();
  std::shared_ptr<TSlide> AddSlide(const std::string& path, int flags, int centred,
                                   std::shared_ptr<TTransitionEffect> in, std::shared_ptr<TTransitionEffect> hold,
                                   std::shared_ptr<TTransitionEffect> out, const std::string& name);
  int Kill();
  std::shared_ptr<TSlide> GetCurrentSlide() const;
  int PreCache();
  // 0 while a slide plays, 2 when the next slide begins, 1 when the show ends.
  int Manage();
  int Draw();
};
