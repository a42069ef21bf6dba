/*
 * Keeps a current view (origin and scale) beside a wanted one (the zoom targets). Zoom changes
 * only the wanted view, SetViewScale makes it current, and Drag shifts both together. GetX and
 * GetY map through the current view.
 */
#include "graphics/camerazoom.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/draw.h"

// The drawing scale is not touched, so it keeps its old value until SetViewScale runs.
int TCameraZoom::Clear() {
  GW = 1024;
  GH = 768;
  GHW = 512.0f;
  GHH = 384.0f;
  Viewscale = 1.0f;
  WorldViewOriginX = 512.0f;
  WorldViewOriginY = 384.0f;
  ZoomTargetX = 512.0f;
  ZoomTargetY = 384.0f;
  ZoomTargetScale = 1.0f;
  ZoomFactor = 1.25f;
  ZoomMAX = 30.0f;
  ZoomMin = 0.5f;
  return 0;
}

// The shift comes before the scaling: origin 512 and scale 2 put world 100 at (100 + 512 - 512) *
// 2 = 200.
float TCameraZoom::GetX(float worldX) const { return (worldX + GHW - WorldViewOriginX) * Viewscale; }
float TCameraZoom::GetY(float worldY) const { return (worldY + GHH - WorldViewOriginY) * Viewscale; }

int TCameraZoom::SetViewScale() {
  WorldViewOriginX = ZoomTargetX;
  WorldViewOriginY = ZoomTargetY;
  Viewscale = ZoomTargetScale;
  plat::SetScale(Viewscale, Viewscale);
  return 0;
}

int TCameraZoom::Drag(int mx, int my) {
  // A scale of 0 would divide by zero: the view then stays where it is.
  if (Viewscale != 0) {
    // Mouse travel is divided by the scale, so 20 pixels at scale 2 move the view by 10 world
    // units.
    const float ddx = static_cast<float>(mx - MSX) / Viewscale;
    const float ddy = static_cast<float>(my - MSY) / Viewscale;
    WorldViewOriginX -= ddx;
    // The target moves along; otherwise the next SetViewScale would undo the drag.
    ZoomTargetX -= ddx;
    WorldViewOriginY -= ddy;
    ZoomTargetY -= ddy;
  }
  MSX = mx;
  MSY = my;
  const float gw = static_cast<float>(GW), gh = static_cast<float>(GH);
  if (WorldViewOriginX < 0) WorldViewOriginX = ZoomTargetX = 0;
  if (WorldViewOriginX > gw) WorldViewOriginX = ZoomTargetX = gw;
  if (WorldViewOriginY < 0) WorldViewOriginY = ZoomTargetY = 0;
  if (WorldViewOriginY > gh) WorldViewOriginY = ZoomTargetY = gh;
  return 0;
}

int TCameraZoom::Zoom(double zx, double zy, double factor) {
  // Each call starts from scale 1, so factors do not build up over calls. If the limits exclude 1,
  // the target position stays unchanged.
  ZoomTargetScale = 1.0f;
  if (!(ZoomTargetScale < ZoomMAX) || ZoomTargetScale < ZoomMin) return 0;
  double k = 0.0;
  if (factor > 0) {
    if (ZoomTargetScale * factor > ZoomMAX) factor = 1;
    // Factor 2 gives k 0.5, so a point 100 right of the centre puts the target at 512 + 50 = 562.
    // A factor above ZoomMAX becomes 1, which centres it.
    k = 1.0 - 1.0 / factor;
    ZoomTargetScale = static_cast<float>(ZoomTargetScale * factor);
  } else if (factor < 0) {
    if (ZoomTargetScale / factor < ZoomMin) factor = 1;
    k = 1.0 - factor;
    ZoomTargetScale = static_cast<float>(ZoomTargetScale / factor);
  }
  // factor 0 (or not a number): no zoom, scale 1 and the target at the centre.
  const double tx = std::clamp(GHW + zx * k, 0.0, static_cast<double>(GW));
  const double ty = std::clamp(GHH + zy * k, 0.0, static_cast<double>(GH));
  // std::clamp lets a not-a-number value through, so it is caught here and replaced by the centre.
  ZoomTargetX = std::isnan(tx) ? GHW : static_cast<float>(tx);
  ZoomTargetY = std::isnan(ty) ? GHH : static_cast<float>(ty);
  return 0;
}

std::unique_ptr<TZoomDirection> TZoomDirection::Create(float x, float y, float amount, int type) {
  auto zoom = std::make_unique<TZoomDirection>();
  zoom->X = x;
  zoom->Y = y;
  zoom->ZoomAmount = amount;
  zoom->ZoomType = type;
  return zoom;
}
