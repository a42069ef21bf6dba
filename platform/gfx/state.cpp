// The drawing state. It lives apart from the renderer so that code that only
// reads it (the collision layers, the recorder) runs without a display.
#include "platform/gfx/state.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"

namespace plat {
namespace detail {

// Built at the first call, so code that runs during static initialisation can use it too. Later
// access takes no lock.
TState& State() {
  static TState s;
  return s;
}

// Ix to Jy are cached, so this must run after each change to the scale or Rotation. With scale 2,
// 3 and 90 degrees, c is about 0 and s is 1, giving Ix 0, Iy -3, Jx 2, Jy 0 (nearly, for the
// zeros).
void TState::UpdateMatrix() {
  // Skips the trigonometry for unrotated drawing. 360 does not match and goes through sin and cos,
  // which leaves tiny rounding residues.
  if (Rotation == 0) {
    Ix = ScaleX, Iy = 0, Jx = 0, Jy = ScaleY;
    return;
  }
  double r = Rotation * 3.14159265358979323846 / 180.0;
  float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  Ix = c * ScaleX, Iy = -s * ScaleY;
  Jx = s * ScaleX, Jy = c * ScaleY;
}

TDrawRecorder*& Recorder() {
  static TDrawRecorder* recorder = nullptr;
  return recorder;
}

}  // namespace detail

using detail::State;

void SetColor(int r, int g, int b) {
  State().R = std::clamp(r, 0, 255), State().G = std::clamp(g, 0, 255), State().B = std::clamp(b, 0, 255);
}
void GetColor(int& r, int& g, int& b) { r = State().R, g = State().G, b = State().B; }

// NaN fails both comparisons in std::clamp and would pass through it, so it is turned into 0
// first.
void SetAlpha(float alpha) { State().Alpha = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f); }
float GetAlpha() { return State().Alpha; }

// A mode outside the range is ignored and the previous blend stays.
void SetBlend(int mode) {
  if (mode >= SOLIDBLEND && mode <= SHADEBLEND) State().Blend = mode;
}
int GetBlend() { return State().Blend; }

void SetScale(float x, float y) {
  State().ScaleX = x, State().ScaleY = y;
  State().UpdateMatrix();
}
void GetScale(float& x, float& y) { x = State().ScaleX, y = State().ScaleY; }

void SetRotation(float degrees) {
  State().Rotation = degrees;
  State().UpdateMatrix();
}
float GetRotation() { return State().Rotation; }

void GetTransform(float& ix, float& iy, float& jx, float& jy) {
  ix = State().Ix, iy = State().Iy, jx = State().Jx, jy = State().Jy;
}

void SetHandle(float x, float y) { State().HandleX = x, State().HandleY = y; }
void GetHandle(float& x, float& y) { x = -State().HandleX, y = -State().HandleY; }

void SetOrigin(float x, float y) { State().OriginX = x, State().OriginY = y; }
void GetOrigin(float& x, float& y) { x = State().OriginX, y = State().OriginY; }

// Only the pointer is kept, so the font must outlive its use here. With nullptr, TextWidth and
// TextHeight fall back to the default font.
void SetImageFont(const TImageFont* font) { State().Font = font; }
const TImageFont* GetImageFont() { return State().Font; }

void SetClsColor(int r, int g, int b) {
  State().ClsR = std::clamp(r, 0, 255), State().ClsG = std::clamp(g, 0, 255), State().ClsB = std::clamp(b, 0, 255);
}
void GetClsColor(int& r, int& g, int& b) { r = State().ClsR, g = State().ClsG, b = State().ClsB; }

void SetViewport(int x, int y, int width, int height) {
  State().ViewX = x, State().ViewY = y, State().ViewW = std::max(width, 0), State().ViewH = std::max(height, 0);
}
void GetViewport(int& x, int& y, int& width, int& height) {
  x = State().ViewX, y = State().ViewY, width = State().ViewW, height = State().ViewH;
}

// Puts back the initial values from TState, including the identity matrix and the 800 x 600
// viewport. The recorder is held outside TState and stays set.
void ResetDrawState() { State() = detail::TState{}; }

void SetDrawRecorder(TDrawRecorder* recorder) { detail::Recorder() = recorder; }
TDrawRecorder* GetDrawRecorder() { return detail::Recorder(); }

int TextWidth(const std::string& text) {
  const TImageFont* font = State().Font ? State().Font : &DefaultImageFont();
  return font->TextWidth(text);
}

// The text is ignored: the height depends on the font alone.
int TextHeight(const std::string&) {
  const TImageFont* font = State().Font ? State().Font : &DefaultImageFont();
  return font->Height();
}

}  // namespace plat
