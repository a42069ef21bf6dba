#pragma once
// The base of every drawn object: an image at a position, with velocity and
// gravity, a frame animation, a scale tween, a timed or endless rotation,
// alpha, a colour tint, an additive glow pass and a drop shadow.
//
// A sprite does nothing by itself: its owner calls the per-tick operations it
// needs (Move, ManageAnim, ManageGlow, ...) once per logic tick and one draw
// operation once per frame. Every per-tick change is scaled by Delta, and
// durations given in milliseconds are turned into whole ticks once.
#include <functional>
#include <memory>
#include <string>

#include "common/color.h"
#include "graphics/gameimage.h"
#include "graphics/sinecounter.h"

class TSprite {
 public:
  std::string name;
  int active = 0;    // for owners and subtypes
  int visible = 1;
  float x = 0, y = 0;
  float offx = 0, offy = 0;
  int UseOffset = 0;
  float dx = 0, dy = 0;
  float xspeed = 0, yspeed = 0;
  float speed = 0;
  float xgravity = 0, ygravity = 0;
  int w = 0, h = 0;
  float w2 = 0, h2 = 0;
  std::shared_ptr<TGameImage> image;
  int RoundCoords = 0;
  int ImageFrame = 0;               // drawn while no animation runs
  std::shared_ptr<TColor> Color;    // tint: red, green and blue only
  int Shadow = 0;
  float ShadowX = 3.0f, ShadowY = 3.0f;
  float ShadowAlpha = 0.5f;         // multiplied by Alpha
  int frame = 0;                    // stored by the last ManageAnim
  int FramesTotal = 1;              // 1: no animation
  float AnimCounter = 0;
  int AnimLength = 1000;            // ticks
  int AnimCounterDir = 0;           // 0 the counter runs down, 1 up
  int AnimReverse = 0;
  int PingPong = 0;
  float FrameLength = 0;
  int Loop = 1;
  int LoopCount = 0;                // N > 0: play N times in all, then stop
  float ScaleX = 1, ScaleY = 1;
  float BaseScaleX = 1, BaseScaleY = 1;
  float ScaleXSpeed = 0.1f, ScaleYSpeed = 0.1f;
  float ScaleCounter = 0;
  int ScaleLength = 1000;
  float Rotation = 0;               // degrees, clockwise on screen
  float RotationSpeed = 1.0f;
  float RotationCounter = 0;
  int RotationLength = 1000;
  int RotationLoop = 0;
  int UseAlpha = 1;
  float Alpha = 1.0f;
  int GlowMode = 0;                 // 0 none, 1 steady, 2 fading, 3 pulsing
  float Glow = 0;
  float GlowSpeed = 0;
  float GlowMin = 0;
  float GlowMax = 1.0f;
  float GlowRange = 1.0f;
  TSineCounter GlowCounter;
  std::shared_ptr<TGameImage> AlternativeImage;  // drawn instead of image
  std::shared_ptr<TSineCounter> MiscSineCounter;
  float cx = 0, cy = 0;
  // Called when the animation wraps or ends.
  std::function<int(TSprite&)> AnimStoppedFunction;
  float ox = 0, oy = 0;
  std::shared_ptr<TSprite> AttachedSprite;
  int KillAttachedSprite = 1;

  virtual ~TSprite() = default;

  virtual int AnimBoundsCheckLower();
  virtual int AnimBoundsCheckUpper();
  virtual int BoundsCheck();
  virtual int Centre();
  virtual int CentreX(int y);
  virtual int ClearRotation();
  virtual int ClearScale();
  virtual int ClearTransformations();
  static std::shared_ptr<TSprite> Create(std::shared_ptr<TGameImage> image, float x, float y);
  // Loads ImagePath + file + ".png" (mid-handled, not into a bank).
  static std::shared_ptr<TSprite> CreateFromFile(const std::string& file, float x, float y, int centre, int flags);
  virtual int DoDraw();
  virtual int Draw();
  virtual int DrawLight(float intensity, float red, float green, float blue, std::shared_ptr<TGameImage> img);
  virtual int DrawNormal();
  virtual int DrawRounded();
  virtual int DrawShadow(const TGameImage* img, int frameNo, int scrolled);
  virtual int DrawWithOffset();
  virtual int GetAnimFrame();
  virtual int GetSize();
  virtual float Height();
  virtual int Init();
  virtual int Kill();
  virtual int ManageAnim();
  virtual int ManageGlow();
  virtual int ManageRotation();
  virtual int ManageScale();
  virtual int Move();
  virtual int MoveAttachedSprite();
  virtual int MoveDown();
  virtual int MoveForward();
  virtual int MoveLeft();
  virtual int MoveOriginalCoords();
  virtual int MoveRight();
  virtual int MoveUp();
  virtual int OutOfBounds();
  virtual int RandomiseAnimPos();
  virtual int ScaleOriginalCoords();
  virtual int SetGlow(int mode, float glow, float speed, float min, float max);
  virtual int SetImage(std::shared_ptr<TGameImage> img);
  virtual int SetName(const std::string& text);
  virtual int SetPosition(float px, float py);
  virtual int SetScaleXY(float sx, float sy);
  virtual int SetShadow(int on, float sx, float sy, float alpha);
  virtual int SetupAnim(int frames, int ms, int counterDir, int reverse, int randomStart, int pingPong, int loop);
  virtual int SetupRotation(float rotSpeed, int ms, int loop, int randomStart);
  virtual int SetupScale(float xs, float ys, int ms);
  virtual int Stop();
  virtual int StopAnim();
  virtual int StoreCentreCoords();
  virtual int StoreOriginalCoords();
  virtual float Width();

 protected:
  // The picture and frame DrawNormal, DrawRounded and DrawWithOffset draw.
  const TGameImage* Picture() const;
  int DrawnFrame();
  int RunAnimStopped();

 private:
  // DrawNormal and DrawRounded: the shadow, then the picture at the sprite's
  // (offset) position, rounded to whole pixels when asked.
  int DrawPicture(bool rounded);
  // The counter has run past one end of the animation: a looping one starts
  // its next pass (moved by wrapBy) until its loop count runs out, then it
  // stops at stopAt like one that does not loop.
  int EndAnimPass(float stopAt, float wrapBy);
};
