#pragma once
// Images: one picture or a strip of equal frames, each frame an RGBA pixmap in
// main memory that the renderer uploads when it is first drawn (and again
// after it was changed through Lock/Unlock or WritePixel).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/pixmap.h"

class TStream;

// Image flags. -1 (all bits) is the default set: masked, filtered, mipmapped.
enum : int {
  MASKEDIMAGE = 1,     // pixels of the current mask colour become transparent at load
  FILTEREDIMAGE = 2,   // smooth (bilinear) sampling when scaled or rotated
  MIPMAPPEDIMAGE = 4,  // accepted; sampled like a filtered image
  DYNAMICIMAGE = 8,    // accepted; every image may be changed after loading
};
constexpr int DEFAULT_IMAGE_FLAGS = -1;

namespace plat::detail {
// Where a frame lives in video memory; kept by the texture atlas.
struct TTexRef {
  int Page = -1;        // atlas page, -1 before the first upload
  int X = 0, Y = 0;     // top-left texel of the frame inside the page
  uint32_t Version = 0; // frame version that was uploaded
  uint32_t Epoch = 0;   // GL context epoch of that upload
};
struct TCollisionMask;
}  // namespace plat::detail

class TImage {
 public:
  // A new image of transparent frames; the handle follows the automatic
  // centre-handle switch.
  TImage(int width, int height, int frames = 1, int flags = DEFAULT_IMAGE_FLAGS);
  // An image of one frame made of these pixels, taken without a copy when
  // they are packed RGBA (as a decoded picture is); the handle as above.
  explicit TImage(TPixmap frame, int flags = DEFAULT_IMAGE_FLAGS);
  ~TImage();
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Frames() const { return static_cast<int>(frames_.size()); }
  int Flags() const { return flags_; }

  // The handle is the point of a frame that lands on the drawing position.
  float HandleX() const { return handleX_; }
  float HandleY() const { return handleY_; }
  void SetHandle(float x, float y) { handleX_ = x, handleY_ = y; }
  void MidHandle() { handleX_ = width_ / 2, handleY_ = height_ / 2; }

  // The mask colour the image was loaded with (copied with the image).
  void SetMaskColor(int r, int g, int b) { maskR_ = r, maskG_ = g, maskB_ = b; }
  void GetMaskColor(int& r, int& g, int& b) const { r = maskR_, g = maskG_, b = maskB_; }

  // Read access to a frame (frame numbers are clamped into range).
  const TPixmap& Frame(int frame) const {
    EnsurePixels();
    return frames_[ClampFrame(frame)];
  }
  // Write access: change the pixels, then Unlock so that the frame is
  // uploaded again and its collision shape rebuilt.
  TPixmap& Lock(int frame);
  void Unlock(int frame);
  // Replaces a frame's pixels with those of the pixmap from (srcX, srcY)
  // (converted to RGBA; what lies outside the pixmap becomes transparent).
  void SetFramePixels(int frame, const TPixmap& pixels, int srcX = 0, int srcY = 0);

  uint32_t ReadPixel(int x, int y, int frame = 0) const { return Frame(frame).ReadPixel(x, y); }
  void WritePixel(int x, int y, uint32_t argb, int frame = 0);

  // A deep copy: size, frames, flags, handle and mask colour.
  std::unique_ptr<TImage> Clone() const;

  // Bumped whenever a frame's pixels change.
  uint32_t FrameVersion(int frame) const { return versions_[ClampFrame(frame)]; }
  int ClampFrame(int frame) const { return frame < 0 ? 0 : frame >= Frames() ? Frames() - 1 : frame; }

  // For the renderer and the collision layers.
  plat::detail::TTexRef& TexRef(int frame) const { return texRefs_[ClampFrame(frame)]; }
  std::shared_ptr<const plat::detail::TCollisionMask> CollisionMask(int frame) const;

  // A picture read from a file remembers the file's bytes: its pixels may
  // then be let go (the renderer does once every frame is in video memory,
  // ReleaseFreshPixels for pictures not drawn since their load) and are
  // decoded again when next asked for. Changing a frame through Lock,
  // SetFramePixels or WritePixel makes the pixels the image's own for good.
  struct TSource {
    std::shared_ptr<const std::vector<uint8_t>> Bytes;
    int CellWidth = 0, CellHeight = 0, First = 0;
    int MaskR = 0, MaskG = 0, MaskB = 0;
  };
  void KeepSource(TSource source) { source_ = std::make_unique<TSource>(std::move(source)); }
  void ReleasePixels() const;
  bool PixelsHeld() const { return !released_; }

 private:
  void EnsurePixels() const;
  void OwnPixels();  // before a change: the source no longer describes the frames
  // The w x h cell of pixels at (srcX, srcY) into dst, converted to RGBA;
  // what lies outside pixels becomes transparent.
  static void CopyCell(const TPixmap& pixels, int srcX, int srcY, TPixmap& dst);
  // The pixels as a packed RGBA pixmap: themselves when they are one.
  static TPixmap PackedRGBA(TPixmap pixels);

  int width_ = 0, height_ = 0, flags_ = 0;
  float handleX_ = 0, handleY_ = 0;
  int maskR_ = 0, maskG_ = 0, maskB_ = 0;
  mutable std::vector<TPixmap> frames_;
  std::unique_ptr<TSource> source_;
  mutable bool released_ = false;
  std::vector<uint32_t> versions_;
  mutable std::vector<plat::detail::TTexRef> texRefs_;
  mutable std::vector<std::shared_ptr<const plat::detail::TCollisionMask>> masks_;
};

namespace plat {

// The colour that masked images turn transparent while they load.
void SetMaskColor(int r, int g, int b);
// Pixels of exactly that colour in an RGBA pixmap become transparent black.
void ApplyMask(TPixmap& p, int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);

// When on, every image made afterwards gets its handle at its centre.
void AutoMidHandle(bool on);
bool AutoMidHandleEnabled();

// Each returns nullptr (and sets LastImageError()) when the file is missing,
// cut short, no PNG or JPEG, or too large; never throws on bad data.
std::unique_ptr<TImage> CreateImage(int width, int height, int frames = 1, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadImage(const std::string& path, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadImage(TStream& stream, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadImageFromMemory(const void* data, size_t size, int flags = DEFAULT_IMAGE_FLAGS);
// As from memory, over bytes the image shares instead of copying: it reads
// them again whenever its pixels come back.
std::unique_ptr<TImage> LoadImageFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadImageFromPixmap(const TPixmap& pixmap, int flags = DEFAULT_IMAGE_FLAGS);

// Frame strips: cells of cellWidth x cellHeight read left to right, top to
// bottom; frames first .. first + count - 1. nullptr when the picture holds
// fewer cells.
std::unique_ptr<TImage> LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                                      int count, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadAnimImage(TStream& stream, int cellWidth, int cellHeight, int first, int count,
                                      int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadAnimImageFromMemory(const void* data, size_t size, int cellWidth, int cellHeight,
                                                int first, int count, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadAnimImageFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, int cellWidth,
                                               int cellHeight, int first, int count, int flags = DEFAULT_IMAGE_FLAGS);
std::unique_ptr<TImage> LoadAnimImageFromPixmap(const TPixmap& pixmap, int cellWidth, int cellHeight, int first,
                                                int count, int flags = DEFAULT_IMAGE_FLAGS);

// A picture read from a file keeps the pixels decoded at its load until it
// is uploaded or until this is called (the frame loop does after every
// frame): a picture loaded for the next frame is not decoded twice, and one
// that is not drawn soon holds only its file's bytes.
void ReleaseFreshPixels();

}  // namespace plat
