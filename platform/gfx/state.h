#pragma once
// Internal: the drawing state shared by the drawing calls, the renderer and
// the collision layers.
class TImageFont;

namespace plat {
class TDrawRecorder;
}

namespace plat::detail {

struct TState {
  int R = 255, G = 255, B = 255;
  float Alpha = 1;
  int Blend = 2;
  float ScaleX = 1, ScaleY = 1, Rotation = 0;
  float Ix = 1, Iy = 0, Jx = 0, Jy = 1;  // scale and rotation as a matrix
  float HandleX = 0, HandleY = 0;
  float OriginX = 0, OriginY = 0;
  const TImageFont* Font = nullptr;
  int ClsR = 0, ClsG = 0, ClsB = 0;
  int ViewX = 0, ViewY = 0, ViewW = 800, ViewH = 600;
  void UpdateMatrix();
};

TState& State();
TDrawRecorder*& Recorder();

}  // namespace plat::detail
