/*
 * Stores pixel rectangles in shared byte buffers and translates between their formats. Decode and
 * Encode meet at one 32-bit ARGB word, so a conversion between two formats needs no code for the
 * pair. A view made by Window holds the same buffer with its own offset and the parent's pitch,
 * which is why the code steps from row to row through Row() and never treats the pixels as one
 * block.
 */
#include "platform/gfx/pixmap.h"

#include <algorithm>
#include <cstring>

int BytesPerPixel(TPixelFormat format) {
  switch (format) {
    case PF_I8:
    case PF_A8:
      return 1;
    case PF_RGB888:
    case PF_BGR888:
      return 3;
    case PF_RGBA8888:
    case PF_BGRA8888:
      return 4;
  }
  return 4;
}

TPixmap::TPixmap(int width, int height, TPixelFormat format) : format_(format) {
  // An empty pixmap keeps its format but has no buffer and zero sizes, so the row loops below do
  // nothing on it.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pitch_ = width * BytesPerPixel(format);
  data_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(pitch_) * height, 0);
}

namespace {

uint32_t Decode(const uint8_t* p, TPixelFormat f) {
  switch (f) {
    case PF_I8:
      return plat::ARGB(255, p[0], p[0], p[0]);
    case PF_A8:
      return plat::ARGB(p[0], 255, 255, 255);
    case PF_RGB888:
      return plat::ARGB(255, p[0], p[1], p[2]);
    case PF_BGR888:
      return plat::ARGB(255, p[2], p[1], p[0]);
    case PF_RGBA8888:
      return plat::ARGB(p[3], p[0], p[1], p[2]);
    case PF_BGRA8888:
      return plat::ARGB(p[3], p[2], p[1], p[0]);
  }
  return 0;
}

void Encode(uint8_t* p, TPixelFormat f, uint32_t argb) {
  uint8_t a = argb >> 24, r = argb >> 16, g = argb >> 8, b = argb;
  switch (f) {
    case PF_I8:
      // The weights add up to 256, so greys survive unchanged: white gives 255 * 256 >> 8 = 255,
      // while pure red gives 19635 >> 8 = 76.
      p[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
      break;
    case PF_A8:
      p[0] = a;
      break;
    case PF_RGB888:
      p[0] = r, p[1] = g, p[2] = b;
      break;
    case PF_BGR888:
      p[0] = b, p[1] = g, p[2] = r;
      break;
    case PF_RGBA8888:
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      break;
    case PF_BGRA8888:
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
      break;
  }
}

}  // namespace

uint32_t TPixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Decode(Row(y) + x * BytesPerPixel(format_), format_);
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Encode(Row(y) + x * BytesPerPixel(format_), format_, argb);
}

// On a view this fills only the view's columns; the parent's pixels beside them stay.
void TPixmap::ClearPixels(uint32_t argb) {
  int bpp = BytesPerPixel(format_);
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) Encode(row + x * bpp, format_, argb);
  }
}

TPixmap TPixmap::Copy() const {
  TPixmap out(width_, height_, format_);
  size_t rowBytes = static_cast<size_t>(width_) * BytesPerPixel(format_);
  // Row by row, since a view's pitch can exceed its packed row.
  for (int y = 0; y < height_; ++y) std::memcpy(out.Row(y), Row(y), rowBytes);
  return out;
}

TPixmap TPixmap::Window(int x, int y, int width, int height) {
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  // The right edge comes from the uncut x: x = -5 with width 20 leaves columns 0 to 14, not 20
  // columns moved inside.
  int x1 = std::clamp(x + std::max(width, 0), 0, width_);
  int y1 = std::clamp(y + std::max(height, 0), 0, height_);
  TPixmap view;
  view.format_ = format_;
  if (x1 <= x0 || y1 <= y0) return view;
  view.data_ = data_;
  // Adding to offset_ lets a view be cut from a view. In a 10-wide RGBA pixmap, (2, 3) starts at 3
  // * 40 + 2 * 4 = 128.
  view.offset_ = offset_ + static_cast<size_t>(y0) * pitch_ + static_cast<size_t>(x0) * BytesPerPixel(format_);
  view.width_ = x1 - x0;
  view.height_ = y1 - y0;
  view.pitch_ = pitch_;
  return view;
}

// A row outside the pixmap leaves out untouched.
void TPixmap::ConvertRow(int y, TPixelFormat format, uint8_t* out) const {
  if (y < 0 || y >= height_) return;
  int sb = BytesPerPixel(format_), db = BytesPerPixel(format);
  const uint8_t* row = Row(y);
  for (int x = 0; x < width_; ++x) Encode(out + x * db, format, Decode(row + x * sb, format_));
}

TPixmap TPixmap::Convert(TPixelFormat format) const {
  TPixmap out(width_, height_, format);
  for (int y = 0; y < height_; ++y) ConvertRow(y, format, out.Row(y));
  return out;
}

namespace plat {

namespace {
// Each thread its own: pictures are also decoded on worker threads.
std::string& ErrorText() {
  // A failure must be read on the thread that set it.
  thread_local std::string text;
  return text;
}
}  // namespace

const std::string& LastImageError() { return ErrorText(); }
void SetLastImageError(std::string text) { ErrorText() = std::move(text); }

}  // namespace plat
