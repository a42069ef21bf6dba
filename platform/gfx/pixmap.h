#pragma once
// Pixmaps: rectangles of pixels in main memory. Images keep their frames as
// pixmaps, screenshots are grabbed into them, and they are saved as PNG.
// Single pixels are read and written as 32-bit ARGB words (alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7) whatever the pixel format.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;

enum TPixelFormat : int {
  PF_I8 = 1,        // one grey byte
  PF_A8 = 2,        // one alpha byte (white)
  PF_RGB888 = 3,    // bytes red, green, blue
  PF_BGR888 = 4,    // bytes blue, green, red
  PF_RGBA8888 = 5,  // bytes red, green, blue, alpha (the format of image frames)
  PF_BGRA8888 = 6,  // bytes blue, green, red, alpha
};

int BytesPerPixel(TPixelFormat format);

class TPixmap {
 public:
  TPixmap() = default;
  // A new pixmap, every byte zero (transparent black).
  TPixmap(int width, int height, TPixelFormat format = PF_RGBA8888);
  // Copies share nothing by accident: use Copy() for a deep copy, Window() for a view.
  TPixmap(const TPixmap&) = delete;
  TPixmap& operator=(const TPixmap&) = delete;
  TPixmap(TPixmap&&) noexcept = default;
  TPixmap& operator=(TPixmap&&) noexcept = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }  // bytes from one row to the next
  TPixelFormat Format() const { return format_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  uint8_t* Pixels() { return base(); }
  const uint8_t* Pixels() const { return base(); }
  uint8_t* Row(int y) { return base() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* Row(int y) const { return base() + static_cast<size_t>(y) * pitch_; }

  // ARGB access; a point outside the pixmap reads 0 and writes nothing.
  uint32_t ReadPixel(int x, int y) const;
  void WritePixel(int x, int y, uint32_t argb);
  void ClearPixels(uint32_t argb);

  // A packed deep copy in the same format.
  TPixmap Copy() const;
  // A view of part of this pixmap sharing its pixels (writes show in both);
  // the rectangle is cut to the pixmap. The view keeps the pixels alive.
  TPixmap Window(int x, int y, int width, int height);
  // A packed copy in another format.
  TPixmap Convert(TPixelFormat format) const;
  // Row y converted into out (width x bytes-per-pixel of the format bytes).
  void ConvertRow(int y, TPixelFormat format, uint8_t* out) const;

 private:
  uint8_t* base() const { return data_ ? data_->data() + offset_ : nullptr; }
  std::shared_ptr<std::vector<uint8_t>> data_;
  size_t offset_ = 0;
  int width_ = 0, height_ = 0, pitch_ = 0;
  TPixelFormat format_ = PF_RGBA8888;
};

namespace plat {

// Largest picture the loaders accept, per side and in all (memory guard).
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t{8192} * 8192;

// Decodes PNG or JPEG (chosen by content) into an RGBA pixmap; nullptr when the
// bytes are no picture, are cut short or too large (see LastImageError()).
std::unique_ptr<TPixmap> LoadPixmapFromMemory(const void* data, size_t size);
std::unique_ptr<TPixmap> LoadPixmap(TStream& stream);
std::unique_ptr<TPixmap> LoadPixmap(const std::string& path);

// PNG at zlib level 0-9 (clamped). 24-bit formats save as RGB, the rest as RGBA.
bool SavePixmapPNG(const TPixmap& pixmap, TStream& stream, int level = 9);
bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int level = 9);
std::vector<uint8_t> EncodePNG(const TPixmap& pixmap, int level);

// Why the last image or pixmap load failed ("" after a success).
const std::string& LastImageError();
void SetLastImageError(std::string text);

inline uint32_t ARGB(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
         (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}

}  // namespace plat
