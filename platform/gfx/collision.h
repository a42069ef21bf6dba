#pragma once
// Collision layers: 32 layers of shapes kept on the CPU, chosen by a bit mask
// (bit i = layer i + 1). A shape is an image frame placed at an integer point
// by its handle, scaled and rotated by the current drawing state, or a
// rectangle. Two shapes collide when they share a pixel where both are solid:
// an image pixel is solid when its alpha is 128 or more, a rectangle is solid
// everywhere. A box test runs before the pixel test. No display is needed.
#include <cstdint>
#include <memory>
#include <vector>

class TImage;
class TPixmap;

namespace plat {

// Forgets the shapes of the layers in the mask; 0 means every layer.
void ResetCollisions(uint32_t mask = 0);

// Tests the image frame drawn at (x, y) against the layers of testMask and
// returns the ids of the shapes it touches (each id once, in the order found);
// then, when writeMask is not 0, adds it to those layers under id.
std::vector<const void*> CollideImage(const TImage& image, int x, int y, int frame, uint32_t testMask,
                                      uint32_t writeMask = 0, const void* id = nullptr);
// The same for a width x height rectangle whose top-left corner is at (x, y);
// it turns about that corner with the current rotation (the scale does not
// apply: the size is given in pixels).
std::vector<const void*> CollideRect(int x, int y, int width, int height, uint32_t testMask,
                                     uint32_t writeMask = 0, const void* id = nullptr);

// True when the pixel (px, py) is solid in the image frame drawn at (x, y)
// with the current rotation and scale: what CollideRect(px, py, 1, 1) without
// rotation tells of the frame placed by CollideImage, without the layers.
bool ImageCoversPoint(const TImage& image, int x, int y, int frame, int px, int py);
// Number of shapes in a layer (1-32), for tests and diagnostics.
int CollisionShapeCount(int layer);

}  // namespace plat

namespace plat::detail {
// The solid pixels of one frame, one byte per pixel.
struct TCollisionMask {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Solid;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height && Solid[static_cast<size_t>(y) * Width + x];
  }
};
std::shared_ptr<const TCollisionMask> BuildCollisionMask(const TPixmap& frame);
}  // namespace plat::detail
