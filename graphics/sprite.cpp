/*
 * Implements the common sprite: placing, moving, animating, scaling, rotating and drawing one
 * picture. The Setup methods turn milliseconds into a count of ticks, the Manage and Move methods
 * advance that state by Delta, and the draw methods only read it. The animation counter ties the
 * two halves together: above zero it selects the drawn frame, otherwise the fixed ImageFrame is
 * shown. Draw methods set scale, rotation and alpha on the shared drawing layer and afterwards
 * return them to plain defaults, not to what the caller had set.
 */
#include "graphics/sprite.h"

#include <cmath>

#include "common/canvas.h"
#include "common/ccimages.h"
#include "common/gamelink.h"
#include "common/stringhelpers.h"
#include "graphics/gfxmath.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/io/random.h"

using gfx::TruncInt;

// ---- Creation and images ----

std::shared_ptr<TSprite> TSprite::Create(std::shared_ptr<TGameImage> img, float px, float py) {
  auto sprite = std::make_shared<TSprite>();
  sprite->SetImage(std::move(img));
  sprite->x = px;
  sprite->y = py;
  return sprite;
}

std::shared_ptr<TSprite> TSprite::CreateFromFile(const std::string& file, float px, float py, int centre,
                                                 int flags) {
  auto img = TGameImage::Create(GraphicsHost().ImagePath() + file + ".png", flags, 1);
  auto sprite = Create(std::move(img), px, py);
  // Centring replaces the position passed in, so px and py have no effect then.
  if (centre) {
    sprite->x = static_cast<float>(kCanvasWidth / 2);
    sprite->y = static_cast<float>(kCanvasHeight / 2);
  }
  return sprite;
}

int TSprite::SetImage(std::shared_ptr<TGameImage> img) {
  image = std::move(img);
  return GetSize();
}

int TSprite::GetSize() {
  // Without an image the previous size stays in force; it is not cleared to zero.
  if (!image) return 0;
  w = image->w;
  h = image->h;
  w2 = image->w2;
  h2 = image->h2;
  return 0;
}

int TSprite::Init() { return 0; }

int TSprite::Kill() {
  if (AttachedSprite) {
    // The link is taken out before the attached sprite is killed, so two sprites attached to each
    // other do not recurse for ever. With KillAttachedSprite other than 1 only the link is
    // dropped.
    auto attached = std::move(AttachedSprite);
    AttachedSprite.reset();
    if (KillAttachedSprite == 1) attached->Kill();
  }
  return 0;
}

int TSprite::SetName(const std::string& text) {
  // Stored in upper case, so code that compares names must use upper case too.
  name = ccUpper(text);
  return 0;
}

int TSprite::SetPosition(float px, float py) {
  x = px;
  y = py;
  return 0;
}

float TSprite::Width() { return static_cast<float>(w) * ScaleX; }
float TSprite::Height() { return static_cast<float>(h) * ScaleY; }

// ---- Motion ----

int TSprite::Move() {
  // The step uses the velocity from before this tick's gravity: with dx 2, xgravity 0.5 and Delta
  // 1, x grows by 2 and dx becomes 2.5.
  x += dx * Delta;
  y += dy * Delta;
  if (xgravity != 0) dx += xgravity * Delta;
  if (ygravity != 0) dy += ygravity * Delta;
  return 0;
}

int TSprite::MoveOriginalCoords() {
  // Moves the stored coordinates instead of x and y; ScaleOriginalCoords then derives the drawn
  // position from them. Gravity changes the same dx and dy as in Move, so calling both in one tick
  // applies it twice.
  ox += dx * Delta;
  oy += dy * Delta;
  if (xgravity != 0) dx += xgravity * Delta;
  if (ygravity != 0) dy += ygravity * Delta;
  return 0;
}

int TSprite::MoveForward() {
  // Rotation 0 points up the screen and 90 to the right. The velocity is rebuilt from the angle on
  // each call, so gravity added by Move does not build up from tick to tick.
  dx = static_cast<float>(gfx::SinDeg(Rotation) * speed);
  dy = static_cast<float>(-gfx::CosDeg(Rotation) * speed);
  return Move();
}

int TSprite::MoveLeft() {
  x -= xspeed * Delta;
  return BoundsCheck();
}

int TSprite::MoveRight() {
  x += xspeed * Delta;
  return BoundsCheck();
}

int TSprite::MoveUp() {
  y -= yspeed * Delta;
  return BoundsCheck();
}

int TSprite::MoveDown() {
  y += yspeed * Delta;
  return BoundsCheck();
}

int TSprite::MoveAttachedSprite() {
  if (AttachedSprite) {
    // The attached sprite follows this one's velocity, not its own. Move adds gravity to that
    // velocity, so under gravity the two take the same step only if this runs before Move.
    AttachedSprite->x += dx * Delta;
    AttachedSprite->y += dy * Delta;
  }
  return 0;
}

int TSprite::Stop() {
  dx = dy = 0;
  return 0;
}

int TSprite::BoundsCheck() {
  const float sw = static_cast<float>(kCanvasWidth);
  const float sh = static_cast<float>(kCanvasHeight);
  // Holds x between w2 and the canvas width less w2, and y likewise; velocity is left alone. If
  // the sprite is too large for both limits, the left and top ones are tested first.
  if (x < w2)
    x = w2;
  else if (x > sw - w2)
    x = sw - w2;
  if (y < h2)
    y = h2;
  else if (y > sh - h2)
    y = sh - h2;
  return 0;
}

int TSprite::OutOfBounds() {
  const float sw = static_cast<float>(kCanvasWidth);
  const float sh = static_cast<float>(kCanvasHeight);
  // A mid-handled picture reaches out on both sides of its position, so the margin is the same at
  // all edges. Otherwise it is drawn from its top left corner: it must pass the left edge by its
  // full width, but is gone on the right as soon as x exceeds the canvas width.
  if (image && image->midhandled)
    return (x < -w2 || x > sw + w2 || y < -h2 || y > sh + h2) ? 1 : 0;
  return (x < -static_cast<float>(w) || x > sw || y < -static_cast<float>(h) || y > sh) ? 1 : 0;
}

int TSprite::Centre() {
  // The handle belongs to the picture and not to the sprite, so other sprites that share the
  // picture are affected too.
  if (image) image->MidHandle(1);
  x = static_cast<float>(kCanvasWidth / 2);
  y = static_cast<float>(kCanvasHeight / 2);
  return 0;
}

int TSprite::CentreX(int py) {
  if (image) image->MidHandle(1);
  x = static_cast<float>(kCanvasWidth / 2);
  y = static_cast<float>(py);
  return 0;
}

int TSprite::StoreOriginalCoords() {
  ox = x;
  oy = y;
  return 0;
}

int TSprite::ScaleOriginalCoords() {
  // Worked out from the stored coordinates each time, so repeated calls do not multiply the scale
  // up. StoreOriginalCoords has to come first.
  x = ox * BaseScaleX;
  y = oy * BaseScaleY;
  return 0;
}

int TSprite::StoreCentreCoords() {
  cx = x;
  cy = y;
  return 0;
}

// ---- Frame animation ----

int TSprite::SetupAnim(int frames, int ms, int counterDir, int reverse, int randomStart, int pingPong, int loop) {
  // LoopCount is not set here; an owner that wants a fixed number of passes sets it separately.
  frame = 0;
  FramesTotal = frames;
  // A length under one tick would leave the frame formula nothing to divide
  // by: every animation lasts at least one tick.
  AnimLength = TruncInt(CalcAnimLength(static_cast<float>(ms)));
  if (AnimLength < 1) AnimLength = 1;
  AnimCounterDir = counterDir;
  AnimReverse = reverse;
  PingPong = pingPong;
  Loop = loop;
  FrameLength = frames > 0 ? static_cast<float>(AnimLength) / static_cast<float>(frames) : 0.0f;
  if (randomStart) {
    RandomiseAnimPos();
  } else if (counterDir == 0) {
    // A falling counter starts at the full length and a rising one at the bottom. The start is
    // 0.01 and not 0 because DrawnFrame takes a counter of 0 to mean that no animation runs.
    AnimCounter = reverse ? 0.01f : static_cast<float>(AnimLength);
  } else {
    AnimCounter = reverse ? static_cast<float>(AnimLength) : 0.0f;
  }
  return 0;
}

int TSprite::RandomiseAnimPos() {
  AnimCounter = static_cast<float>(plat::Rnd(0.01, static_cast<double>(AnimLength)));
  return 0;
}

int TSprite::RunAnimStopped() {
  if (AnimStoppedFunction) AnimStoppedFunction(*this);
  return 0;
}

int TSprite::ManageAnim() {
  if (FramesTotal <= 1) return 0;
  // Reversing turns the counter round but leaves AnimCounterDir alone. The frame is still computed
  // for the original direction, so the same frames come out in the opposite order.
  const bool up = (AnimCounterDir == 1 && !AnimReverse) || (AnimCounterDir == 0 && AnimReverse);
  int result;
  if (up) {
    AnimCounter += Delta;
    result = AnimBoundsCheckUpper();
  } else {
    AnimCounter -= Delta;
    result = AnimBoundsCheckLower();
  }
  // Computed after the bounds check, so it reflects a wrapped counter and any change
  // AnimStoppedFunction made to the animation.
  frame = GetAnimFrame();
  return result;
}

int TSprite::AnimBoundsCheckLower() {
  if (AnimCounter > 0) return 0;
  if (PingPong) {
    // Turns upward and skips one frame length, so the end frame is not shown twice: with
    // FrameLength 10, a counter of -0.5 becomes 10.5. Ping-pong takes no notice of Loop or
    // LoopCount and does not call AnimStoppedFunction.
    AnimCounter = FrameLength - AnimCounter;
    if (AnimCounter == 0) AnimCounter = 0.01f;
    AnimReverse = AnimCounterDir == 0 ? 1 : 0;
    return 1;
  }
  return EndAnimPass(0.01f, static_cast<float>(AnimLength));
}

int TSprite::AnimBoundsCheckUpper() {
  const float length = static_cast<float>(AnimLength);
  if (AnimCounter < length) return 0;
  if (PingPong) {
    // The mirror image of the lower end: with length 40 and FrameLength 10, a counter of 40.5
    // becomes 80 - 40.5 - 10 = 29.5 and then falls.
    AnimCounter = 2 * length - AnimCounter - FrameLength;
    AnimReverse = AnimCounterDir == 0 ? 0 : 1;
    return 1;
  }
  return EndAnimPass(length, -length);
}

int TSprite::EndAnimPass(float stopAt, float wrapBy) {
  if (Loop) {
    // With LoopCount 3 the first two ends lower it to 2 and 1 and wrap, and the third lowers it to
    // 0 and rests. A LoopCount that starts at 0 skips this block and loops without end.
    if (LoopCount > 0) {
      --LoopCount;
      if (LoopCount == 0) {
        // The last pass is over: the animation rests at its end without a
        // stop report.
        Loop = 0;
        AnimCounter = stopAt;
        return 1;
      }
    }
    // Adding the length instead of setting the counter keeps the overshoot: with length 40, -0.5
    // becomes 39.5, so the speed stays even.
    AnimCounter += wrapBy;
    RunAnimStopped();
    return 1;
  }
  AnimCounter = stopAt;
  RunAnimStopped();
  return 1;
}

int TSprite::GetAnimFrame() { return ccCalcAnimFrame(AnimCounter, AnimLength, FramesTotal, AnimCounterDir); }

int TSprite::StopAnim() {
  // The zero counter makes DrawnFrame fall back to ImageFrame, and a total of 1 makes ManageAnim
  // return at once.
  AnimCounter = 0;
  FramesTotal = 1;
  return 0;
}

// ---- Scale and rotation ----

int TSprite::SetScaleXY(float sx, float sy) {
  ScaleX = sx;
  // A vertical scale of 0 means the same as the horizontal one.
  ScaleY = sy == 0 ? sx : sy;
  return 0;
}

int TSprite::ClearScale() {
  ScaleX = ScaleY = 1;
  return 0;
}

int TSprite::ClearRotation() {
  Rotation = 0;
  return 0;
}

int TSprite::ClearTransformations() {
  ClearScale();
  return ClearRotation();
}

int TSprite::SetupScale(float xs, float ys, int ms) {
  // The speeds are changes per tick, not target sizes: 0.1 over 30 ticks with Delta 1 adds about 3
  // to the scale.
  ScaleXSpeed = xs;
  ScaleYSpeed = ys;
  ScaleLength = TruncInt(CalcAnimLength(static_cast<float>(ms)));
  ScaleCounter = static_cast<float>(ScaleLength);
  return 0;
}

int TSprite::ManageScale() {
  if (ScaleCounter > 0) {
    ScaleCounter -= Delta;
    ScaleX += ScaleXSpeed * Delta;
    ScaleY += ScaleYSpeed * Delta;
  }
  return 0;
}

int TSprite::SetupRotation(float rotSpeed, int ms, int loop, int randomStart) {
  RotationSpeed = rotSpeed;
  // An endless rotation ignores ms; randomStart counts only here.
  if (loop) {
    RotationLoop = 1;
    if (randomStart) Rotation = static_cast<float>(plat::Rnd(0.0, 360.0));
  } else {
    RotationLength = TruncInt(CalcAnimLength(static_cast<float>(ms)));
    RotationCounter = static_cast<float>(RotationLength);
  }
  return 0;
}

int TSprite::ManageRotation() {
  if (RotationLoop) {
    Rotation += RotationSpeed * Delta;
    // One correction per tick is enough while a step stays under a full turn: 365 becomes 5 and -5
    // becomes 355. A timed rotation is not wrapped.
    if (Rotation >= 360)
      Rotation -= 360;
    else if (Rotation < 0)
      Rotation += 360;
  } else if (RotationCounter > 0) {
    RotationCounter -= Delta;
    Rotation += RotationSpeed * Delta;
  }
  return 0;
}

// ---- Glow ----

int TSprite::SetGlow(int mode, float glow, float glowSpeed, float min, float max) {
  GlowMode = mode;
  Glow = glow;
  GlowSpeed = glowSpeed;
  GlowMin = min;
  GlowMax = max;
  GlowRange = max - min;
  if (mode == 3) GlowCounter.Init(0, 360, glowSpeed, 0);
  return 0;
}

int TSprite::ManageGlow() {
  if (GlowMode == 2) {
    if (Glow > 0) {
      Glow -= GlowSpeed * Delta;
      if (Glow <= 0) Glow = 0;
    }
  } else if (GlowMode == 3) {
    GlowCounter.Manage();
    // The absolute value keeps the pulse within GlowMin and GlowMax: with limits 0.2 and 1.0, a
    // ratio of -0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
    Glow = GlowMin + GlowRange * std::fabs(GlowCounter.ratio);
  }
  return 0;
}

// ---- Drawing ----

const TGameImage* TSprite::Picture() const {
  // The alternative picture wins whenever it is set. If it holds no loaded image nothing is drawn;
  // there is no return to the normal picture.
  const TGameImage* pic = AlternativeImage ? AlternativeImage.get() : image.get();
  return pic && pic->image ? pic : nullptr;
}

int TSprite::DrawnFrame() { return AnimCounter > 0 ? GetAnimFrame() : ImageFrame; }

int TSprite::DoDraw() {
  if (!visible) return 0;
  plat::SetScale(BaseScaleX * ScaleX, BaseScaleY * ScaleY);
  plat::SetRotation(Rotation);
  if (UseAlpha) plat::SetAlpha(Alpha);
  // Colour is set only for a tinted sprite. DrawLight depends on this: for an untinted one its
  // light colour stays in force through the drawing below.
  if (Color) plat::SetColor(Color->R, Color->G, Color->B);
  if (RoundCoords)
    DrawRounded();
  else
    DrawNormal();
  plat::SetScale(1, 1);
  plat::SetRotation(0);
  if (UseAlpha) plat::SetAlpha(1);
  if (Color) plat::SetColor(255, 255, 255);
  return 0;
}

int TSprite::Draw() {
  DoDraw();
  // The glow is a second, additive drawing of the sprite over the first, so it has to follow
  // DoDraw.
  if (GlowMode > 0) DrawLight(Glow, 1, 1, 1, nullptr);
  return 0;
}

int TSprite::DrawNormal() { return DrawPicture(false); }

int TSprite::DrawRounded() { return DrawPicture(true); }

int TSprite::DrawPicture(bool rounded) {
  const TGameImage* pic = Picture();
  if (!pic) return 0;
  const int f = DrawnFrame();
  // Drawn first so that it lies beneath the picture.
  DrawShadow(pic, f, 0);
  const float px = UseOffset ? x + offx : x;
  const float py = UseOffset ? y + offy : y;
  if (rounded)
    plat::DrawImage(*pic->image, std::floor(px + 0.5f), std::floor(py + 0.5f), f);
  else
    plat::DrawImage(*pic->image, px, py, f);
  return 0;
}

int TSprite::DrawShadow(const TGameImage* img, int frameNo, int scrolled) {
  if (!Shadow || !img || !img->image) return 0;
  int r, g, b;
  // The current colour is read before black replaces it, because during a light pass it is the
  // light colour and the picture still needs it.
  plat::GetColor(r, g, b);
  plat::SetColor(0, 0, 0);
  // Fades with the sprite: ShadowAlpha 0.5 and Alpha 0.8 give 0.4. Scale and rotation are those
  // the calling draw method has set.
  plat::SetAlpha(ShadowAlpha * Alpha);
  float px = x + ShadowX, py = y + ShadowY;
  if (UseOffset) {
    px += offx;
    py += offy;
  }
  if (scrolled) {
    px -= GraphicsHost().ScrollX();
    py -= GraphicsHost().ScrollY();
  }
  plat::DrawImage(*img->image, px, py, frameNo);
  if (Color)
    plat::SetColor(Color->R, Color->G, Color->B);
  else
    plat::SetColor(r, g, b);
  plat::SetAlpha(Alpha);
  return 0;
}

int TSprite::DrawLight(float intensity, float red, float green, float blue, std::shared_ptr<TGameImage> img) {
  if (!visible) return 0;
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetColor(TruncInt(255.0 * intensity * red), TruncInt(255.0 * intensity * green),
                 TruncInt(255.0 * intensity * blue));
  // The pass draws what the sprite itself shows unless another picture is
  // given; the sprite's own alternative picture is kept for its next frame.
  std::shared_ptr<TGameImage> kept = AlternativeImage;
  if (img) AlternativeImage = std::move(img);
  // Picture prefers AlternativeImage, so the swap above is enough to make the normal drawing path,
  // overrides included, use the given picture.
  DoDraw();
  AlternativeImage = std::move(kept);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 255);
  return 1;
}

int TSprite::DrawWithOffset() {
  plat::SetScale(BaseScaleX * ScaleX, BaseScaleY * ScaleY);
  plat::SetRotation(Rotation);
  if (UseAlpha) plat::SetAlpha(Alpha);
  if (const TGameImage* pic = Picture()) {
    const int f = DrawnFrame();
    // The shadow subtracts the scroll itself, so it gets the scrolled flag and not the shifted
    // position. Both then move alike: x 500 with a scroll of 300 is drawn at 200.
    DrawShadow(pic, f, 1);
    float px = x - GraphicsHost().ScrollX(), py = y - GraphicsHost().ScrollY();
    if (UseOffset) {
      px += offx;
      py += offy;
    }
    plat::DrawImage(*pic->image, px, py, f);
  }
  plat::SetScale(1, 1);
  plat::SetRotation(0);
  if (UseAlpha) plat::SetAlpha(1);
  return 0;
}

int TSprite::SetShadow(int on, float sx, float sy, float alpha) {
  Shadow = on;
  ShadowX = sx;
  ShadowY = sy;
  ShadowAlpha = alpha;
  return 0;
}
