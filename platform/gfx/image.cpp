#include "platform/gfx/image.h"

#include <algorithm>

#include "platform/gfx/atlas.h"
#include "platform/gfx/collision.h"
#include "platform/io/stream.h"

namespace plat {
namespace {

struct TLoadSettings {
  int MaskR = 0, MaskG = 0, MaskB = 0;
  bool AutoMid = false;
};

TLoadSettings& Settings() {
  static TLoadSettings s;
  return s;
}

// Pixels of exactly the mask colour become fully transparent black.
void ApplyMask(TPixmap& p, int r, int g, int b) {
  for (int y = 0; y < p.Height(); ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < p.Width(); ++x) {
      uint8_t* px = row + x * 4;
      if (px[0] == r && px[1] == g && px[2] == b) px[0] = px[1] = px[2] = px[3] = 0;
    }
  }
}

}  // namespace

void SetMaskColor(int r, int g, int b) {
  Settings().MaskR = std::clamp(r, 0, 255);
  Settings().MaskG = std::clamp(g, 0, 255);
  Settings().MaskB = std::clamp(b, 0, 255);
}

void GetMaskColor(int& r, int& g, int& b) {
  r = Settings().MaskR, g = Settings().MaskG, b = Settings().MaskB;
}

void AutoMidHandle(bool on) { Settings().AutoMid = on; }
bool AutoMidHandleEnabled() { return Settings().AutoMid; }

std::unique_ptr<TImage> CreateImage(int width, int height, int frames, int flags) {
  if (!(width > 0 && height > 0 && frames > 0) || width > kMaxImageSide || height > kMaxImageSide ||
      int64_t{width} * height * frames > kMaxImagePixels) {
    SetLastImageError("Bad image size " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                      std::to_string(frames));
    return nullptr;
  }
  return std::make_unique<TImage>(width, height, frames, flags);
}

std::unique_ptr<TImage> LoadAnimImageFromPixmap(const TPixmap& pixmap, int cellWidth, int cellHeight, int first,
                                                int count, int flags) {
  if (pixmap.Empty() || cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) {
    SetLastImageError("Bad frame strip");
    return nullptr;
  }
  int across = pixmap.Width() / cellWidth, down = pixmap.Height() / cellHeight;
  if (int64_t{across} * down < int64_t{first} + count) {
    SetLastImageError("Picture holds fewer than " + std::to_string(first + count) + " cells");
    return nullptr;
  }
  auto image = CreateImage(cellWidth, cellHeight, count, flags);
  if (!image) return nullptr;
  int mr, mg, mb;
  GetMaskColor(mr, mg, mb);
  image->SetMaskColor(mr, mg, mb);
  for (int i = 0; i < count; ++i) {
    int cell = first + i;
    image->SetFramePixels(i, pixmap, (cell % across) * cellWidth, (cell / across) * cellHeight);
    if (flags & MASKEDIMAGE) {
      ApplyMask(image->Lock(i), mr, mg, mb);
      image->Unlock(i);
    }
  }
  return image;
}

std::unique_ptr<TImage> LoadImageFromPixmap(const TPixmap& pixmap, int flags) {
  return LoadAnimImageFromPixmap(pixmap, pixmap.Width(), pixmap.Height(), 0, 1, flags);
}

std::unique_ptr<TImage> LoadImageFromMemory(const void* data, size_t size, int flags) {
  auto pixmap = LoadPixmapFromMemory(data, size);
  return pixmap ? LoadImageFromPixmap(*pixmap, flags) : nullptr;
}

std::unique_ptr<TImage> LoadImage(TStream& stream, int flags) {
  auto pixmap = LoadPixmap(stream);
  return pixmap ? LoadImageFromPixmap(*pixmap, flags) : nullptr;
}

std::unique_ptr<TImage> LoadImage(const std::string& path, int flags) {
  auto pixmap = LoadPixmap(path);
  return pixmap ? LoadImageFromPixmap(*pixmap, flags) : nullptr;
}

std::unique_ptr<TImage> LoadAnimImageFromMemory(const void* data, size_t size, int cellWidth, int cellHeight,
                                                int first, int count, int flags) {
  auto pixmap = LoadPixmapFromMemory(data, size);
  return pixmap ? LoadAnimImageFromPixmap(*pixmap, cellWidth, cellHeight, first, count, flags) : nullptr;
}

std::unique_ptr<TImage> LoadAnimImage(TStream& stream, int cellWidth, int cellHeight, int first, int count,
                                      int flags) {
  auto pixmap = LoadPixmap(stream);
  return pixmap ? LoadAnimImageFromPixmap(*pixmap, cellWidth, cellHeight, first, count, flags) : nullptr;
}

std::unique_ptr<TImage> LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                                      int flags) {
  auto pixmap = LoadPixmap(path);
  return pixmap ? LoadAnimImageFromPixmap(*pixmap, cellWidth, cellHeight, first, count, flags) : nullptr;
}

}  // namespace plat

TImage::TImage(int width, int height, int frames, int flags)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), flags_(flags) {
  frames = std::max(frames, 1);
  for (int i = 0; i < frames; ++i) frames_.emplace_back(width_, height_, PF_RGBA8888);
  versions_.assign(frames, 1);
  texRefs_.resize(frames);
  masks_.resize(frames);
  plat::GetMaskColor(maskR_, maskG_, maskB_);
  if (plat::AutoMidHandleEnabled()) MidHandle();
}

TImage::~TImage() {
  for (auto& ref : texRefs_) {
    if (ref.Page >= 0) plat::detail::AtlasFree(ref.Page, ref.X, ref.Y, width_, height_);
  }
}

TPixmap& TImage::Lock(int frame) { return frames_[ClampFrame(frame)]; }

void TImage::Unlock(int frame) {
  int f = ClampFrame(frame);
  ++versions_[f];
  masks_[f].reset();
}

void TImage::SetFramePixels(int frame, const TPixmap& pixels, int srcX, int srcY) {
  int f = ClampFrame(frame);
  TPixmap& dst = frames_[f];
  srcX = std::max(srcX, 0), srcY = std::max(srcY, 0);
  int w = std::clamp(pixels.Width() - srcX, 0, width_), h = std::clamp(pixels.Height() - srcY, 0, height_);
  dst.ClearPixels(0);
  for (int y = 0; y < h; ++y) {
    if (pixels.Format() == PF_RGBA8888) {
      std::copy_n(pixels.Row(srcY + y) + static_cast<size_t>(srcX) * 4, static_cast<size_t>(w) * 4, dst.Row(y));
    } else {
      for (int x = 0; x < w; ++x) dst.WritePixel(x, y, pixels.ReadPixel(srcX + x, srcY + y));
    }
  }
  Unlock(f);
}

void TImage::WritePixel(int x, int y, uint32_t argb, int frame) {
  Lock(frame).WritePixel(x, y, argb);
  Unlock(frame);
}

std::unique_ptr<TImage> TImage::Clone() const {
  auto copy = std::make_unique<TImage>(width_, height_, Frames(), flags_);
  copy->SetHandle(handleX_, handleY_);
  copy->SetMaskColor(maskR_, maskG_, maskB_);
  for (int i = 0; i < Frames(); ++i) copy->SetFramePixels(i, frames_[i]);
  return copy;
}

std::shared_ptr<const plat::detail::TCollisionMask> TImage::CollisionMask(int frame) const {
  int f = ClampFrame(frame);
  if (!masks_[f]) masks_[f] = plat::detail::BuildCollisionMask(frames_[f]);
  return masks_[f];
}
