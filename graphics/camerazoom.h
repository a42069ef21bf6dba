#pragma once
// A 2D camera over a world of 1024 x 768 units: a view origin and a scale,
// dragging of the view and zooming by a factor towards a point.
#include <cstdint>
#include <memory>

class TCameraZoom {
 public:
  uint8_t Dragging = 0;  // kept for the owner
  int MSX = 0, MSY = 0;  // mouse position at the previous Drag
  int MPosX = 0, MPosY = 0;
  int DoubleClickTime = 0;
  int DoubleClickDelay = 300;
  int GW = 1024, GH = 768;
  float GHW = 512.0f, GHH = 384.0f;
  float Viewscale = 1.0f;
  float WorldViewOriginX = 512.0f, WorldViewOriginY = 384.0f;
  float ZoomTargetX = 512.0f, ZoomTargetY = 384.0f;
  float ZoomTargetScale = 1.0f;
  float ZoomFactor = 1.25f;
  float ZoomMAX = 30.0f;
  float ZoomMin = 0.5f;

  // The world fields back to their defaults (mouse fields are kept).
  int Clear();
  // World to screen coordinates.
  float GetX(float worldX) const;
  float GetY(float worldY) const;
  // Makes the wanted view current and sets the drawing scale to it.
  int SetViewScale();
  // The view moves against the mouse, held inside the world.
  int Drag(int mx, int my);
  // Zooms by factor towards (x, y), given relative to the centre. A factor
  // of 0 (or not a number) changes the scale to 1 and centres the target.
  int Zoom(double zx, double zy, double factor);
};

class TZoomDirection {
 public:
  float X = 0, Y = 0;
  float ZoomAmount = 0;
  int ZoomType = 0;
  static std::unique_ptr<TZoomDirection> Create(float x, float y, float amount, int type);
};
