/*
 * Runs fades and timed waits as blocking loops that draw frame after frame until the time is over
 * or input cuts them short. Each frame derives Ratio from the clock, moves the optional background
 * and draws, with the channel's volume following the same ratio. FadeDo measures from the last
 * Reset, so Init or Reset has to come before each fade.
 */
#include "graphics/fade.h"

#include <algorithm>

#include "audio/audiohost.h"
#include "common/canvas.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/window/events.h"

namespace {

float Now() { return static_cast<float>(plat::MilliSecs()); }

bool AnyHit() {
  TGraphicsHost& host = GraphicsHost();
  // Both are asked, as each takes what it reports.
  const int buttons = host.PolledMouseButtons();
  const int key = host.PolledAnyKey();
  // A request to quit cuts a fade short like a press (and stays queued).
  return buttons != 0 || key != 0 || plat::QuitPending();
}

void RestoreSolidMode() {
  plat::SetBlend(plat::SOLIDBLEND);
  plat::SetAlpha(1.0f);
  plat::SetColor(255, 255, 255);
}

}  // namespace

int TFade::Init(float lengthMs, std::shared_ptr<TImage> image, std::shared_ptr<TChannel> channel) {
  Length = lengthMs;
  Image = std::move(image);
  Channel = std::move(channel);
  return Reset();
}

int TFade::Reset() {
  StartTime = Now();
  Elapsed = 0.0f;
  LastTime = StartTime;
  return 0;
}

int TFade::CentreImage() {
  if (!Image) return 0;
  // A picture larger than the canvas gets a negative corner, so both sides are cut about equally.
  X = (kCanvasWidth - Image->Width()) / 2;
  Y = (kCanvasHeight - Image->Height()) / 2;
  return 0;
}

int TFade::FadeDo(int out) {
  Out = out;
  // Flushed before the loop so that input from before the fade does not end it, and again after a
  // press so that it does not carry over.
  GraphicsHost().FlushAll();
  // Tests the time of the previous frame, so one frame past Length is still drawn; with the ratio
  // clamped, that frame shows the exact end state. After a finished fade without a Reset, the loop
  // is skipped.
  while (Elapsed <= Length) {
    if (AnyHit()) {
      RestoreSolidMode();
      GraphicsHost().FlushAll();
      return -1;
    }
    const float now = Now();
    Elapsed = now - StartTime;
    // A length of 0 or less is a fade already at its end.
    float r = Length > 0.0f ? Elapsed / Length : 1.0f;
    r = std::clamp(r, 0.0f, 1.0f);
    Ratio = Out == 1 ? 1.0f - r : r;
    if (Background) MoveBackground(now, Elapsed);
    Draw();
  }
  RestoreSolidMode();
  return 1;
}

int TFade::WaitForTime(float ms) {
  // Neither fade direction: MoveBackground then keeps the background fully visible.
  Out = -1;
  // The wait restarts the clock itself but leaves Elapsed used up, so a following FadeDo needs its
  // own Reset.
  Reset();
  Ratio = 1.0f;
  while (Elapsed <= ms) {
    Elapsed = Now() - StartTime;
    if (AnyHit()) return -1;
    if (Background) MoveBackground(Now(), Elapsed);
    Draw();
  }
  return 0;
}

int TFade::MoveBackground(float now, float elapsed) {
  // Speeds are per second and scaled by the real frame time: 500 ms at speed 40 moves 20, whatever
  // the frame rate.
  const float dt = (now - LastTime) / 1000.0f;
  BackgroundX += BackgroundXSpeed * dt;
  BackgroundY += BackgroundYSpeed * dt;
  BackgroundZoom += BackgroundZoomSpeed * dt;
  if (Out == -1) {
    BackgroundAlpha = 1.0f;
  } else if (BackgroundFadeTime <= 0.0f) {
    // No background fade: shown fully until the end of a fade-out.
    BackgroundAlpha = Out == 0 ? 1.0f : (elapsed < Length ? 1.0f : 0.0f);
  } else if (Out == 0) {
    // With a fade time of 400, the background reaches 0.25 after 100 ms.
    BackgroundAlpha = std::min(1.0f, elapsed / BackgroundFadeTime);
  } else {
    // The background fades over the last BackgroundFadeTime of the run: for Length 1000 and 400 it
    // starts at 600 and is at 0.5 at 800.
    BackgroundAlpha = std::max(0.0f, 1.0f - (elapsed - (Length - BackgroundFadeTime)) / BackgroundFadeTime);
  }
  LastTime = now;
  return 0;
}

int TFade::Draw() {
  plat::Cls();
  if (Background) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetScale(BackgroundZoom, BackgroundZoom);
    plat::SetAlpha(BackgroundAlpha);
    // The offset is in unscaled picture units, so it is multiplied by the zoom: 30 at zoom 2
    // shifts by 60.
    plat::DrawImage(*Background, -BackgroundX * BackgroundZoom, -BackgroundY * BackgroundZoom);
    // Put back before the foreground picture, which would otherwise be drawn zoomed too.
    plat::SetScale(1.0f, 1.0f);
  }
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(Ratio);
  if (Image) plat::DrawImage(*Image, static_cast<float>(X), static_cast<float>(Y));
  // SoundVolume is a percentage: ratio 0.5 at volume 80 sets 0.4.
  if (Channel)
    Channel->SetVolume(std::clamp(Ratio * static_cast<float>(AudioHost().SoundVolume()) / 100.0f, 0.0f, 1.0f));
  GraphicsHost().Flip(GraphicsHost().FlipSync());
  return 0;
}

// Draws a single frame at full strength, with the background as MoveBackground last left it.
int TFade::Full() {
  Ratio = 1.0f;
  return Draw();
}

int TFade::Zero() {
  Ratio = 0.0f;
  return Draw();
}
