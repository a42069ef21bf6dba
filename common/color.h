#pragma once
// A colour as fonts, labels, boxes and dialogs keep it: red, green and blue
// 0-255 by use (never clamped) and an opacity from 0 to 1.
//
// Apply, ApplyNoAlpha and Restore set the drawing layer's state. Restore puts
// the usual white at alpha 1 back; it never brings back an earlier state.
#include <cstdint>
#include <memory>

struct TColor {
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;
  float Alpha = 1.0f;

  // Drawing colour and alpha from this colour.
  void Apply() const;
  // The drawing colour only; the drawing alpha keeps its value.
  void ApplyNoAlpha() const;
  // White at alpha 1, whatever this colour holds.
  static void Restore();

  static std::shared_ptr<TColor> Create(int32_t r, int32_t g, int32_t b, float alpha = 1.0f) {
    auto c = std::make_shared<TColor>();
    c->Set(r, g, b, alpha);
    return c;
  }
  void Copy(const TColor& source) { *this = source; }
  void Get(int32_t& r, int32_t& g, int32_t& b) const {
    r = R;
    g = G;
    b = B;
  }
  void GetFull(int32_t& r, int32_t& g, int32_t& b, float& alpha) const {
    Get(r, g, b);
    alpha = Alpha;
  }
  void Set(int32_t r, int32_t g, int32_t b, float alpha) {
    R = r;
    G = g;
    B = b;
    Alpha = alpha;
  }
  bool operator==(const TColor&) const = default;
};
