/*
 * Keeps the position, buttons and per-tick presses of one pointer and draws its picture. Button
 * state arrives either through Update, which polls the platform, or through ButtonDown and
 * ButtonUp, one event at a time; both end in CalcButtonTotals, which refreshes the sums that GetMb
 * and GetMh return. Active and Inside are separate switches, and Draw and the particle work in
 * Manage need both set.
 */
#include "ui/mousepointer.h"

#include "common/errors.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/input.h"
#include "ui/uihost.h"

TMousePointer& GameMouse() { return UiHost().GamePointer(); }

int TMousePointer::On() {
  Active = 1;
  return 0;
}

int TMousePointer::Off() {
  Active = 0;
  ParticleList->Clear();
  return 0;
}

int TMousePointer::Leave() {
  Inside = 0;
  ParticleList->Clear();
  return 0;
}

int TMousePointer::Enter(int atX, int atY) {
  Inside = 1;
  x = atX;
  y = atY;
  return 0;
}

int TMousePointer::Load(const std::string& name) {
  Image = ccLoadBitmap(GraphicsHost().ImagePath() + name + Ext, DEFAULT_IMAGE_FLAGS);
  if (Image) Image->SetHandle(static_cast<float>(offsetx), static_cast<float>(offsety));
  return CalcSize();
}

int TMousePointer::CalcSize() {
  w = Image ? Image->Width() : 0;
  h = Image ? Image->Height() : 0;
  return 0;
}

int TMousePointer::Update() {
  x = plat::PolledMouseX();
  y = plat::PolledMouseY();
  b1 = plat::PolledMouseDown(1) ? 1 : 0;
  b2 = plat::PolledMouseDown(2) ? 1 : 0;
  b3 = plat::PolledMouseDown(3) ? 1 : 0;
  h1 = plat::PolledMouseHit(1);
  h2 = plat::PolledMouseHit(2);
  h3 = plat::PolledMouseHit(3);
  return CalcButtonTotals();
}

int TMousePointer::Manage() {
  if (Active == 0) return 0;
  if (ParticleFunc && Inside) {
    ParticleFunc();
    ParticleList->Manage();
  }
  return 1;
}

int TMousePointer::UpdateCoords() {
  TGraphicsHost& host = GraphicsHost();
  int cx = 0, cy = 0;
  if (!host.CursorDesktopPos(cx, cy)) return 0;
  // Flips the vertical axis within the desktop height before the client origin is taken off: on a
  // desktop 1080 high, 1000 becomes 80.
  cy = host.DesktopHeight() - cy;
  int clientX = 0, clientY = 0;
  host.ClientCoords(clientX, clientY);
  x = cx - clientX;
  y = cy - clientY;
  return 0;
}

int TMousePointer::ClearButtons() {
  b1 = b2 = b3 = mb = 0;
  return ClearMouseHit();
}

int TMousePointer::ClearMouseHit() {
  h1 = h2 = h3 = mh = 0;
  return 0;
}

int TMousePointer::GetMb() { return mb; }

int TMousePointer::GetMh(int clear) {
  // Copied first because ClearMouseHit zeroes mh as well.
  const int hits = mh;
  if (clear != 0) ClearMouseHit();
  return hits;
}

int TMousePointer::CalcButtonTotals() {
  mb = b1 + b2 + b3;
  mh = h1 + h2 + h3;
  return 0;
}

int TMousePointer::Draw() {
  // Runs ahead of the visibility test, so in windowed mode x and y are refreshed even when nothing
  // gets drawn.
  if (GraphicsHost().FullScreen() == 0) UpdateCoords();
  if (Active == 0 || Inside == 0) return 0;
  ParticleList->Draw();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetRotation(static_cast<float>(Rotation));
  if (Image2) {
    plat::SetScale(Image2Scale, Image2Scale);
    plat::DrawImage(*Image2, static_cast<float>(x + Image2xoff), static_cast<float>(y + Image2yoff), Image2Frame);
    plat::SetScale(1.0f, 1.0f);
  }
  if (Image)
    plat::DrawImage(*Image, static_cast<float>(x), static_cast<float>(y), ImageFrame);
  else
    plat::Plot(static_cast<float>(x), static_cast<float>(y));
  // Reset before UserDraw, so the hook starts unrotated and paints over the picture.
  plat::SetRotation(0.0f);
  if (UserDraw) UserDraw(x, y);
  return 0;
}

int TMousePointer::ButtonDown(int button) {
  // Only the presses are forgotten, not the held flags: pressing right while left is held gives mb
  // 2 but mh 1.
  ClearMouseHit();
  if (button == 1) b1 = 1, h1 += 1;
  if (button == 2) b2 = 1, h2 += 1;
  if (button == 3) b3 = 1, h3 += 1;
  return CalcButtonTotals();
}

int TMousePointer::ButtonUp(int button) {
  if (button == 1) b1 = 0;
  if (button == 2) b2 = 0;
  if (button == 3) b3 = 0;
  return CalcButtonTotals();
}
