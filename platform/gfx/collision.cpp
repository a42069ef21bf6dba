/*
 * Finds which image frames and rectangles share a solid pixel on screen. Place turns a position,
 * size and matrix into a shape with an inverse matrix and a pixel box; images also get an alpha
 * mask. Collide then tests the shape against the stored ones and only afterwards stores it. The
 * layers are one table for the whole process and keep their shapes until ResetCollisions. A stored
 * shape keeps the matrix it was placed with, so later changes of rotation or scale do not move it.
 */
#include "platform/gfx/collision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

namespace plat::detail {

std::shared_ptr<const TCollisionMask> BuildCollisionMask(const TPixmap& frame) {
  auto mask = std::make_shared<TCollisionMask>();
  mask->Width = frame.Width();
  mask->Height = frame.Height();
  mask->Solid.resize(static_cast<size_t>(mask->Width) * mask->Height);
  for (int y = 0; y < mask->Height; ++y)
    for (int x = 0; x < mask->Width; ++x)
      mask->Solid[static_cast<size_t>(y) * mask->Width + x] = (frame.ReadPixel(x, y) >> 24) >= 128;
  return mask;
}

}  // namespace plat::detail

namespace plat {
namespace {

// A placed shape: screen pixel centre P maps to local L = Inv * (P - T) + H.
struct TShape {
  const void* Id = nullptr;
  std::shared_ptr<const detail::TCollisionMask> Mask;  // null: a solid rectangle
  float W = 0, H = 0;                                  // local size
  float Tx = 0, Ty = 0, Hx = 0, Hy = 0;
  // The defaults form the identity matrix. The underscore keeps this entry apart from the member
  // Id.
  float Ia = 1, Ib = 0, Ic = 0, Id_ = 1;  // inverse matrix rows (a b; c d)
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;     // covered pixels [X0, X1) x [Y0, Y1)
  bool Valid = false;

  // Maps the pixel's centre back into the shape. At scale 2 with Tx 10 and no handle, pixel 13
  // gives dx 3.5 and lx 1.75, so mask column 1. Negative values are refused before the casts,
  // which would round them towards zero into column 0.
  bool Covers(int px, int py) const {
    float dx = px + 0.5f - Tx, dy = py + 0.5f - Ty;
    float lx = Ia * dx + Ib * dy + Hx, ly = Ic * dx + Id_ * dy + Hy;
    if (lx < 0 || ly < 0 || lx >= W || ly >= H) return false;
    return !Mask || Mask->At(static_cast<int>(lx), static_cast<int>(ly));
  }
};

std::array<std::vector<TShape>, 32>& Layers() {
  static std::array<std::vector<TShape>, 32> layers;
  return layers;
}

TShape Place(float tx, float ty, float w, float h, float hx, float hy, float ix, float iy, float jx, float jy) {
  TShape s;
  s.W = w, s.H = h, s.Tx = tx, s.Ty = ty, s.Hx = hx, s.Hy = hy;
  float det = ix * jy - iy * jx;
  // A matrix squashed flat has no inverse. The shape then stays with Valid false, and Collide
  // neither tests nor stores it.
  if (std::fabs(det) < 1e-9f || w <= 0 || h <= 0) return s;
  s.Ia = jy / det, s.Ib = -iy / det, s.Ic = -jx / det, s.Id_ = ix / det;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  // Corners relative to the handle. All four are needed, as after a rotation any of them may be
  // the outermost.
  const float cx[4] = {-hx, w - hx, w - hx, -hx}, cy[4] = {-hy, -hy, h - hy, h - hy};
  for (int k = 0; k < 4; ++k) {
    float sx = tx + cx[k] * ix + cy[k] * iy, sy = ty + cx[k] * jx + cy[k] * jy;
    minX = std::min(minX, sx), maxX = std::max(maxX, sx);
    minY = std::min(minY, sy), maxY = std::max(maxY, sy);
  }
  // Rounds outwards, so a box from 2.3 to 5.1 covers pixels 2 to 5, with X1 = 6 exclusive.
  s.X0 = static_cast<int>(std::floor(minX)), s.Y0 = static_cast<int>(std::floor(minY));
  s.X1 = static_cast<int>(std::ceil(maxX)), s.Y1 = static_cast<int>(std::ceil(maxY));
  s.Valid = s.X1 > s.X0 && s.Y1 > s.Y0;
  return s;
}

bool Overlap(const TShape& a, const TShape& b) {
  int x0 = std::max(a.X0, b.X0), x1 = std::min(a.X1, b.X1);
  int y0 = std::max(a.Y0, b.Y0), y1 = std::min(a.Y1, b.Y1);
  // Ends are exclusive: boxes [0, 10) and [10, 20) only touch and do not collide.
  if (x0 >= x1 || y0 >= y1) return false;  // the box test
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (a.Covers(x, y) && b.Covers(x, y)) return true;
  return false;
}

// Tests before it writes, so a shape does not hit itself when both masks share a layer. Hits come
// by rising layer, then in the order the shapes were added.
std::vector<const void*> Collide(TShape shape, uint32_t testMask, uint32_t writeMask, const void* id) {
  std::vector<const void*> hits;
  if (shape.Valid) {
    for (int layer = 0; layer < 32; ++layer) {
      if (!(testMask & (1u << layer))) continue;
      for (const TShape& other : Layers()[layer]) {
        // An id already found is not tested again, which also saves the pixel loop. Shapes stored
        // under a null id therefore count as one hit together.
        if (std::find(hits.begin(), hits.end(), other.Id) != hits.end()) continue;
        if (Overlap(shape, other)) hits.push_back(other.Id);
      }
    }
  }
  shape.Id = id;
  if (shape.Valid) {
    for (int layer = 0; layer < 32; ++layer)
      if (writeMask & (1u << layer)) Layers()[layer].push_back(shape);
  }
  return hits;
}

}  // namespace

void ResetCollisions(uint32_t mask) {
  for (int layer = 0; layer < 32; ++layer)
    if (mask == 0 || (mask & (1u << layer))) Layers()[layer].clear();
}

// Uses the image's own handle and the current matrix; x and y are taken as they come, without
// adding the drawing origin.
std::vector<const void*> CollideImage(const TImage& image, int x, int y, int frame, uint32_t testMask,
                                      uint32_t writeMask, const void* id) {
  float ix, iy, jx, jy;
  GetTransform(ix, iy, jx, jy);
  TShape s = Place(static_cast<float>(x), static_cast<float>(y), static_cast<float>(image.Width()),
                   static_cast<float>(image.Height()), image.HandleX(), image.HandleY(), ix, iy, jx, jy);
  s.Mask = image.CollisionMask(frame);
  return Collide(std::move(s), testMask, writeMask, id);
}

bool ImageCoversPoint(const TImage& image, int x, int y, int frame, int px, int py) {
  float ix, iy, jx, jy;
  GetTransform(ix, iy, jx, jy);
  TShape s = Place(static_cast<float>(x), static_cast<float>(y), static_cast<float>(image.Width()),
                   static_cast<float>(image.Height()), image.HandleX(), image.HandleY(), ix, iy, jx, jy);
  // The box test first: the frame's mask is fetched only for a point inside it.
  if (!s.Valid || px < s.X0 || px >= s.X1 || py < s.Y0 || py >= s.Y1) return false;
  s.Mask = image.CollisionMask(frame);
  return s.Covers(px, py);
}

std::vector<const void*> CollideRect(int x, int y, int width, int height, uint32_t testMask, uint32_t writeMask,
                                     const void* id) {
  float r = GetRotation() * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  if (GetRotation() == 0) c = 1, s = 0;
  // The rows (c, -s) and (s, c) turn clockwise on screen for positive angles, as y grows
  // downwards. The handle of 0, 0 makes the corner the pivot.
  TShape shape = Place(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                       static_cast<float>(height), 0, 0, c, -s, s, c);
  return Collide(std::move(shape), testMask, writeMask, id);
}

int CollisionShapeCount(int layer) {
  // Layers are counted from 1 here but from 0 in the table: layer 1 is bit 0. Other numbers give
  // 0.
  if (layer < 1 || layer > 32) return 0;
  return static_cast<int>(Layers()[layer - 1].size());
}

}  // namespace plat
