#pragma once
// The filled box of list boxes, the disc and the segment the geometry helpers
// test against each other. The colour is shared with whoever passed it in, so
// changing that colour later changes how the shape draws.
#include <cmath>
#include <memory>

#include "common/color.h"
#include "common/vector.h"

struct TBox {
  int32_t Active = 1;  // for the owner; the box itself never reads it
  std::shared_ptr<TColor> Color;
  float X = 0, Y = 0, W = 0, H = 0;

  static std::shared_ptr<TBox> Create(float x, float y, float w, float h, std::shared_ptr<TColor> color) {
    auto b = std::make_shared<TBox>();
    b->Init(x, y, w, h, std::move(color));
    return b;
  }
  void Init(float x, float y, float w, float h, std::shared_ptr<TColor> color) {
    X = x;
    Y = y;
    W = w;
    H = h;
    Color = std::move(color);
  }
  // Fills the box in its colour and leaves white at alpha 1 behind; draws
  // nothing without a colour.
  void Draw() const;
  void Kill() { Color.reset(); }
};

struct TCircle {
  std::shared_ptr<TColor> Color;
  float r = 0, x = 0, y = 0;

  static std::shared_ptr<TCircle> Create(int32_t x, int32_t y, int32_t r, std::shared_ptr<TColor> color) {
    auto c = std::make_shared<TCircle>();
    c->x = static_cast<float>(x);
    c->y = static_cast<float>(y);
    c->r = static_cast<float>(r);
    c->Color = std::move(color);
    return c;
  }
  // Fills the disc; with a colour it is applied first and white at alpha 1
  // left behind, without one the current drawing colour is used.
  void Draw() const;
};

struct TLine {
  double sx = 0, sy = 0, ex = 0, ey = 0;
  double length = 0;  // cached; only CalcLength writes it
  std::shared_ptr<TColor> Color;

  static TLine Create(double sx, double sy, double ex, double ey) {
    TLine l;
    l.sx = sx;
    l.sy = sy;
    l.ex = ex;
    l.ey = ey;
    return l;
  }
  static TLine CreateFromVector(double x, double y, const TVector& v) { return Create(x, y, x + v.x, y + v.y); }
  void CalcLength() { length = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy)); }
  double CalcSlope() const { return (ey - sy) / (ex - sx); }  // unchecked for a vertical segment
  // The segment as a one-pixel line, its end pixel drawn when lastPixel is
  // not 0; the colour is handled as TCircle::Draw does.
  void Draw(int32_t lastPixel) const;
  TVector GetVector() const { return {ex - sx, ey - sy}; }
  void SetFromVector(const TVector& v, int32_t x, int32_t y) {
    sx = x;
    sy = y;
    ex = x + v.x;
    ey = y + v.y;
  }
};
