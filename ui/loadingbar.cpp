/*
 * Turns a count of finished steps into a filled width in pixels and draws the bar for it. Init
 * takes the size from the bar picture and clears the steps, so Centre and SetSteps come after it,
 * followed by one Progress for each step. Draw only reads this state, so it can run any number of
 * times between steps.
 */
#include "ui/loadingbar.h"

#include <algorithm>

#include "common/canvas.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

namespace {

void TopLeft(const std::shared_ptr<TImage>& image) {
  if (image) image->SetHandle(0, 0);
}

// The left part of frame 0, `width` pixels wide, unscaled at (x, y).
void DrawLeftPart(const TImage& image, float x, float y, float width, float height) {
  if (width <= 0 || height <= 0) return;
  plat::DrawSubImageRect(image, x, y, width, height, 0, 0, width, height);
}

void Outline(float x, float y, float w, float h) {
  // Four one-pixel edges through the corners (x, y) and (x + w - 1, y + h - 1).
  plat::DrawRect(x, y, w, 1);
  plat::DrawRect(x, y + h - 1, w, 1);
  plat::DrawRect(x, y, 1, h);
  plat::DrawRect(x + w - 1, y, 1, h);
}

}  // namespace

int TLoadingBar::Init(std::shared_ptr<TImage> image, std::shared_ptr<TImage> emptyImage,
                      std::shared_ptr<TImage> finalImage) {
  Image = std::move(image);
  EmptyImage = std::move(emptyImage);
  FinalImage = std::move(finalImage);
  TopLeft(Image);
  TopLeft(EmptyImage);
  TopLeft(FinalImage);
  x = y = 0;
  w = Image ? Image->Width() : 0;
  h = Image ? Image->Height() : 0;
  Position = Steps = StepSize = 0;
  CurrentStep = 0;
  Finished = 0;
  return 0;
}

int TLoadingBar::Centre(int py) {
  x = (kCanvasWidth - w) / 2;
  y = py;
  return 0;
}

int TLoadingBar::SetSteps(int n) {
  Steps = static_cast<float>(n);
  // A bar 300 wide with 4 steps grows by 75 pixels a step.
  StepSize = n > 0 ? static_cast<float>(w) / static_cast<float>(n) : 0.0f;
  return 0;
}

int TLoadingBar::SetBackgroundColour(int r, int g, int b) {
  BgR = r, BgG = g, BgB = b;
  return 0;
}

int TLoadingBar::SetBorderColour(int r, int g, int b) {
  BorderR = r, BorderG = g, BorderB = b;
  return 0;
}

int TLoadingBar::Progress() {
  CurrentStep += 1;
  // In that example step 3 gives 225, and a fifth step would give 375 but is held at 300.
  Position = std::min(static_cast<float>(CurrentStep) * StepSize, static_cast<float>(w));
  // Set on the step that matches exactly, and kept until the next Init. Without steps the count
  // never matches, so the bar looks full but Finished stays 0.
  if (static_cast<float>(CurrentStep) == Steps) Finished = 1;
  // Without steps there is no step size: any progress shows the whole bar.
  if (Steps <= 0) Position = static_cast<float>(w);
  return 0;
}

int TLoadingBar::Draw() {
  if (Mode == 1 && !Image) return 0;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // The final picture replaces the bar in whichever mode is set. This path returns with alpha
  // blending on, while the normal path ends with solid blending.
  if (Finished == 1 && FinalImage) {
    plat::SetBlend(plat::ALPHABLEND);
    if (DrawEmptyUnderFinal == 1 && EmptyImage) plat::DrawImage(*EmptyImage, fx, fy, 0);
    plat::DrawImage(*FinalImage, fx, fy, 0);
    return 1;
  }
  switch (Mode) {
    case 0:
      plat::SetBlend(plat::SOLIDBLEND);
      plat::SetColor(BgR, BgG, BgB);
      plat::DrawRect(fx, fy, static_cast<float>(w), static_cast<float>(h));
      plat::SetColor(BorderR, BorderG, BorderB);
      Outline(fx, fy, static_cast<float>(w), static_cast<float>(h));
      // Back to white, or the bar picture drawn below would be tinted with the border colour.
      plat::SetColor(255, 255, 255);
      break;
    case 1:
      plat::SetBlend(plat::ALPHABLEND);
      // A mode-1 bar without an empty picture shows the revealed part alone.
      if (EmptyImage) plat::DrawImage(*EmptyImage, fx, fy, 0);
      break;
    case 2:
      plat::SetBlend(plat::ALPHABLEND);
      break;
    default:
      break;
  }
  // Shared by the modes: in mode 0 the picture's revealed part goes over the rectangle and its
  // border.
  if (Image) DrawLeftPart(*Image, fx, fy, std::clamp(Position, 0.0f, static_cast<float>(w)), static_cast<float>(h));
  plat::SetBlend(plat::SOLIDBLEND);
  return 1;
}
