#pragma once
// Small pictures the drawing-layer tests make for themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/pixmap.h"

namespace gfxtest {

// A width x height RGBA pixmap filled with one ARGB colour.
TPixmap Solid(int width, int height, uint32_t argb);
// PNG bytes of a pixmap (level 6).
std::vector<uint8_t> Png(const TPixmap& pixmap);
// A card-like picture: opaque everywhere except a transparent triangle of
// `corner` pixels in each corner (like a rounded card's corners).
TPixmap Card(int width, int height, int corner, uint32_t argb);
// The bytes of the Carlito face (empty when the font package is missing).
const std::vector<uint8_t>& CarlitoBytes();

}  // namespace gfxtest
