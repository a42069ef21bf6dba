#pragma once
// Internal: the pixel glyphs of the built-in default font, code points 32-126
// (the drawing layer's default font, and the text of the alert's own box).
#include <cstdint>

namespace plat::detail {

constexpr int kBuiltinScale = 2;                      // each grid pixel is 2 x 2 screen pixels
constexpr int kBuiltinAdvance = 6 * kBuiltinScale;
constexpr int kBuiltinAscender = 7 * kBuiltinScale;
constexpr int kBuiltinHeight = 9 * kBuiltinScale;
extern const uint8_t kBuiltinGlyphs[95][7];

}  // namespace plat::detail
