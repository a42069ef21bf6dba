/*
 * Turns encoded picture bytes or pixmaps into images, and lets an image drop its decoded pixels
 * and get them back later. Files, streams and memory blocks become one shared byte array;
 * LoadFromBytes decodes it, cuts the frames, applies the mask colour and leaves the bytes with the
 * image as its source. ReleasePixels then empties the frames, and EnsurePixels decodes them again
 * before they are read. A change through Lock drops the source, and Unlock has to follow it so
 * that the frame's version moves on and its collision mask is rebuilt.
 */
#include "platform/gfx/image.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/collision.h"
#include "platform/io/heap_reserve.h"
#include "platform/io/stream.h"

namespace plat {

// Pixels of exactly the mask colour become fully transparent black.
void ApplyMask(TPixmap& p, int r, int g, int b) {
  for (int y = 0; y < p.Height(); ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < p.Width(); ++x) {
      uint8_t* px = row + x * 4;
      // Alpha plays no part in the test: with the mask 255, 0, 255 a pixel (255, 0, 255, 128)
      // becomes all zero, while (254, 0, 255, 255) stays as it is.
      if (px[0] == r && px[1] == g && px[2] == b) px[0] = px[1] = px[2] = px[3] = 0;
    }
  }
}

namespace {

struct TLoadSettings {
  int MaskR = 0, MaskG = 0, MaskB = 0;
  bool AutoMid = false;
};

TLoadSettings& Settings() {
  // Built at the first call, so images made while static objects are still being set up already
  // find the settings.
  static TLoadSettings s;
  return s;
}

}  // namespace

void SetMaskColor(int r, int g, int b) {
  // Held to the range of a byte because ApplyMask compares these values with pixel bytes; a value
  // outside it would match nothing.
  Settings().MaskR = std::clamp(r, 0, 255);
  Settings().MaskG = std::clamp(g, 0, 255);
  Settings().MaskB = std::clamp(b, 0, 255);
}

void GetMaskColor(int& r, int& g, int& b) {
  r = Settings().MaskR, g = Settings().MaskG, b = Settings().MaskB;
}

void AutoMidHandle(bool on) { Settings().AutoMid = on; }
bool AutoMidHandleEnabled() { return Settings().AutoMid; }

namespace {

// Whether an image of these frames may be made (CreateImage's limits).
bool ImageSizeAllowed(int width, int height, int frames) {
  // The sides are bounded before the product is formed, and the product is made in 64 bits because
  // three ints can exceed 32.
  return width > 0 && height > 0 && frames > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         int64_t{width} * height * frames <= kMaxImagePixels;
}

// A loaded image takes the mask colour now set; with MASKEDIMAGE its first
// `frames` frames lose the pixels of that colour.
void ApplyLoadMask(TImage& image, int frames, int flags) {
  int mr, mg, mb;
  GetMaskColor(mr, mg, mb);
  image.SetMaskColor(mr, mg, mb);
  // The colour is stored even when no pixel is changed. The default flags, -1, have this bit set.
  if (!(flags & MASKEDIMAGE)) return;
  for (int i = 0; i < frames; ++i) {
    ApplyMask(image.Lock(i), mr, mg, mb);
    image.Unlock(i);
  }
}

}  // namespace

std::unique_ptr<TImage> CreateImage(int width, int height, int frames, int flags) {
  // Refuses what the TImage constructor would quietly raise to 1, so a caller gets nullptr instead
  // of a picture of another size.
  if (!ImageSizeAllowed(width, height, frames)) {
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
  // Only whole cells count: a 100 x 50 picture with 32 x 32 cells gives 3 across and 1 down, and
  // the rest of it is ignored.
  int across = pixmap.Width() / cellWidth, down = pixmap.Height() / cellHeight;
  if (int64_t{across} * down < int64_t{first} + count) {
    SetLastImageError("Picture holds fewer than " + std::to_string(first + count) + " cells");
    return nullptr;
  }
  auto image = CreateImage(cellWidth, cellHeight, count, flags);
  if (!image) return nullptr;
  for (int i = 0; i < count; ++i) {
    int cell = first + i;
    // With 3 cells across, cell 4 lies in column 4 % 3 = 1 and row 4 / 3 = 1, so its pixels start
    // at (cellWidth, cellHeight).
    image->SetFramePixels(i, pixmap, (cell % across) * cellWidth, (cell / across) * cellHeight);
  }
  ApplyLoadMask(*image, count, flags);
  return image;
}

std::unique_ptr<TImage> LoadImageFromPixmap(const TPixmap& pixmap, int flags) {
  return LoadAnimImageFromPixmap(pixmap, pixmap.Width(), pixmap.Height(), 0, 1, flags);
}

namespace {

using TBytes = std::shared_ptr<const std::vector<uint8_t>>;

// A whole picture as an image of one frame: the decoded pixels become the
// frame, without the copy LoadAnimImageFromPixmap makes.
std::unique_ptr<TImage> LoadImageFromOwnPixmap(TPixmap&& pixmap, int flags) {
  // A picture no image may be made of gets the copying path's error.
  if (pixmap.Empty() || !ImageSizeAllowed(pixmap.Width(), pixmap.Height(), 1))
    return LoadAnimImageFromPixmap(pixmap, std::max(pixmap.Width(), 1), std::max(pixmap.Height(), 1), 0, 1, flags);
  // The pixmap is moved from only here, after the size check, so the error path above still has
  // its pixels and size to work with.
  auto image = std::make_unique<TImage>(std::move(pixmap), flags);
  ApplyLoadMask(*image, 1, flags);
  return image;
}

// Pictures loaded from files that still hold the pixels of their load.
// Never destroyed: pictures held by static objects go after it.
std::vector<const TImage*>& FreshImages() {
  static auto& images = *new std::vector<const TImage*>;
  return images;
}

// Decodes the file's bytes now (so that a damaged picture is reported at
// once); the pixels stay until the picture is uploaded or the frame ends
// (ReleaseFreshPixels), then only the bytes are kept and the pixels come
// back when next needed.
// cellWidth 0 takes the whole picture as the one frame.
std::unique_ptr<TImage> LoadFromBytes(TBytes bytes, int cellWidth, int cellHeight, int first, int count,
                                      int flags) {
  if (!bytes) return nullptr;
  auto pixmap = LoadPixmapFromMemory(bytes->data(), bytes->size());
  if (!pixmap) return nullptr;
  if (cellWidth == 0) cellWidth = pixmap->Width(), cellHeight = pixmap->Height(), first = 0, count = 1;
  // A strip request for one cell as large as the picture also takes the path without a copy.
  auto image = cellWidth == pixmap->Width() && cellHeight == pixmap->Height() && first == 0 && count == 1
                   ? LoadImageFromOwnPixmap(std::move(*pixmap), flags)
                   : LoadAnimImageFromPixmap(*pixmap, cellWidth, cellHeight, first, count, flags);
  if (!image) return nullptr;
  TImage::TSource source;
  source.Bytes = std::move(bytes);
  source.CellWidth = cellWidth, source.CellHeight = cellHeight, source.First = first;
  // Remembered apart from the global setting, which may have changed by the time EnsurePixels has
  // to mask the frames again.
  image->GetMaskColor(source.MaskR, source.MaskG, source.MaskB);
  // Must come after the load has masked the frames: ApplyLoadMask goes through Lock, which would
  // throw the source away.
  image->KeepSource(std::move(source));
  // The list holds plain pointers, so the destructor has to take the image out again.
  FreshImages().push_back(image.get());
  return image;
}

// The image decodes these bytes again later, so it needs a copy that outlives the caller's buffer.
TBytes CopyBytes(const void* data, size_t size) {
  if (!data) return nullptr;
  const auto* p = static_cast<const uint8_t*>(data);
  return std::make_shared<const std::vector<uint8_t>>(p, p + size);
}

TBytes StreamBytes(TStream& stream) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  uint8_t buf[65536];
  for (size_t n; (n = stream.Read(buf, sizeof buf)) > 0;) {
    bytes->insert(bytes->end(), buf, buf + n);
    // Checked after each block of up to 64 KB, so an endless stream stops just past 512 MB. A
    // stream with no data gives an empty array, not null.
    if (bytes->size() > 512u * 1024 * 1024) {
      SetLastImageError("Image file too large");
      return nullptr;
    }
  }
  return bytes;
}

TBytes FileBytes(const std::string& path) {
  auto stream = ReadFile(path);
  if (!stream) {
    SetLastImageError("Cannot open " + path);
    return nullptr;
  }
  return StreamBytes(*stream);
}

}  // namespace

std::unique_ptr<TImage> LoadImageFromMemory(const void* data, size_t size, int flags) {
  // The zero cell width asks LoadFromBytes for the whole picture as one frame.
  return LoadFromBytes(CopyBytes(data, size), 0, 0, 0, 1, flags);
}

std::unique_ptr<TImage> LoadImageFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, int flags) {
  // The bytes must keep their content while the image may still decode from them; changed bytes
  // would give other pixels.
  return LoadFromBytes(std::move(bytes), 0, 0, 0, 1, flags);
}

std::unique_ptr<TImage> LoadImage(TStream& stream, int flags) {
  return LoadFromBytes(StreamBytes(stream), 0, 0, 0, 1, flags);
}

std::unique_ptr<TImage> LoadImage(const std::string& path, int flags) {
  return LoadFromBytes(FileBytes(path), 0, 0, 0, 1, flags);
}

std::unique_ptr<TImage> LoadAnimImageFromMemory(const void* data, size_t size, int cellWidth, int cellHeight,
                                                int first, int count, int flags) {
  if (cellWidth <= 0) cellWidth = -1;  // refused by the strip loader, never taken as "whole"
  return LoadFromBytes(CopyBytes(data, size), cellWidth, cellHeight, first, count, flags);
}

std::unique_ptr<TImage> LoadAnimImageFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, int cellWidth,
                                               int cellHeight, int first, int count, int flags) {
  if (cellWidth <= 0) cellWidth = -1;
  return LoadFromBytes(std::move(bytes), cellWidth, cellHeight, first, count, flags);
}

std::unique_ptr<TImage> LoadAnimImage(TStream& stream, int cellWidth, int cellHeight, int first, int count,
                                      int flags) {
  if (cellWidth <= 0) cellWidth = -1;
  return LoadFromBytes(StreamBytes(stream), cellWidth, cellHeight, first, count, flags);
}

std::unique_ptr<TImage> LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                                      int flags) {
  if (cellWidth <= 0) cellWidth = -1;
  return LoadFromBytes(FileBytes(path), cellWidth, cellHeight, first, count, flags);
}

}  // namespace plat

TImage::TImage(int width, int height, int frames, int flags)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), flags_(flags) {
  frames = std::max(frames, 1);
  for (int i = 0; i < frames; ++i) frames_.emplace_back(width_, height_, PF_RGBA8888);
  // Versions start at 1 and a fresh TTexRef holds 0, so a new frame never looks already uploaded.
  versions_.assign(frames, 1);
  texRefs_.resize(frames);
  masks_.resize(frames);
  plat::GetMaskColor(maskR_, maskG_, maskB_);
  if (plat::AutoMidHandleEnabled()) MidHandle();
}

// The delegated constructor sets up one 1 x 1 frame with its version, texture and mask entries;
// the pixels and the true size then replace it.
TImage::TImage(TPixmap frame, int flags) : TImage(1, 1, 0, flags) {
  frames_[0] = PackedRGBA(std::move(frame));
  width_ = std::max(frames_[0].Width(), 1);
  height_ = std::max(frames_[0].Height(), 1);
  // An empty pixmap becomes one transparent pixel, so the frame's size agrees with width_ and
  // height_.
  if (frames_[0].Empty()) frames_[0] = TPixmap(width_, height_, PF_RGBA8888);
  // Repeated because the first call worked with the 1 x 1 size and put the handle at 0, 0.
  if (plat::AutoMidHandleEnabled()) MidHandle();
}

TPixmap TImage::PackedRGBA(TPixmap pixels) {
  // Packed means no padding between rows: 10 pixels wide must have a pitch of 40 bytes. Anything
  // else is converted into a new pixmap.
  if (pixels.Format() == PF_RGBA8888 && pixels.Pitch() == pixels.Width() * 4) return pixels;
  return pixels.Convert(PF_RGBA8888);
}

TImage::~TImage() {
  // Otherwise ReleaseFreshPixels would follow a pointer to a destroyed image.
  std::erase(plat::FreshImages(), this);
  for (auto& ref : texRefs_) {
    // Page -1 means never uploaded. The atlas gets the size from the image, so width_ and height_
    // must not change once a frame has a place there.
    if (ref.Page >= 0) plat::detail::AtlasFree(ref.Page, ref.X, ref.Y, width_, height_);
  }
}

void plat::ReleaseFreshPixels() {
  size_t released = 0;
  // The list is emptied as it is taken. Pixels that EnsurePixels brings back later are not listed
  // again, so a later call here does not release them.
  for (const TImage* image : std::exchange(FreshImages(), {})) {
    if (!image->PixelsHeld()) continue;
    for (int f = 0; f < image->Frames(); ++f)
      released += static_cast<size_t>(image->Width()) * image->Height() * 4;
    image->ReleasePixels();
  }
  // Many small pictures let go at once leave holes all over the heap.
  if (released >= 1024 * 1024) plat::ReleaseFreedMemory();
}

void TImage::ReleasePixels() const {
  // Without a source the pixels could not be brought back, so they are kept. Versions and
  // collision masks stay too, since decoding restores the same pixels.
  if (!source_ || released_) return;
  // Each pixmap is emptied but keeps its place in the vector, so Frames() still gives the right
  // count.
  for (auto& f : frames_) f = TPixmap();
  released_ = true;
}

void TImage::EnsurePixels() const {
  if (!released_) return;
  released_ = false;
  // Never null here: released_ is set only when there is a source, and OwnPixels restores the
  // pixels before dropping it.
  const TSource& s = *source_;
  auto pixmap = plat::LoadPixmapFromMemory(s.Bytes->data(), s.Bytes->size());
  // At least 1, because the cell number is divided by it below.
  const int across = pixmap ? std::max(pixmap->Width() / s.CellWidth, 1) : 1;
  for (int i = 0; i < Frames(); ++i) {
    TPixmap& dst = frames_[i];
    const int cell = s.First + i;
    if (pixmap && Frames() == 1 && cell == 0 && pixmap->Width() == width_ && pixmap->Height() == height_) {
      dst = PackedRGBA(std::move(*pixmap));  // the whole picture is the frame
    } else {
      dst = TPixmap(width_, height_, PF_RGBA8888);
      if (!pixmap) continue;  // the same bytes decoded at load: cannot happen
      CopyCell(*pixmap, (cell % across) * s.CellWidth, (cell / across) * s.CellHeight, dst);
    }
    // Decoding brings the mask colour back, so it has to be removed again, with the colour of the
    // load and not the image's present one.
    if (flags_ & MASKEDIMAGE) plat::ApplyMask(dst, s.MaskR, s.MaskG, s.MaskB);
  }
}

void TImage::OwnPixels() {
  // The order matters: EnsurePixels reads the source, so resetting it first would lose released
  // pixels.
  EnsurePixels();
  source_.reset();
}

TPixmap& TImage::Lock(int frame) {
  // This covers all frames, not just the one asked for, because the source describes them
  // together.
  OwnPixels();
  return frames_[ClampFrame(frame)];
}

void TImage::Unlock(int frame) {
  int f = ClampFrame(frame);
  // The new version tells the renderer that its uploaded copy is out of date; the collision mask
  // is built again at the next request.
  ++versions_[f];
  masks_[f].reset();
}

void TImage::CopyCell(const TPixmap& pixels, int srcX, int srcY, TPixmap& dst) {
  srcX = std::max(srcX, 0), srcY = std::max(srcY, 0);
  // Copies only the overlap: from a pixmap 100 wide, srcX 80 into a 32-wide frame gives w = 20,
  // and the other 12 columns stay cleared.
  int w = std::clamp(pixels.Width() - srcX, 0, dst.Width()), h = std::clamp(pixels.Height() - srcY, 0, dst.Height());
  if (w < dst.Width() || h < dst.Height()) dst.ClearPixels(0);
  for (int y = 0; y < h; ++y) {
    // RGBA rows are copied whole; other formats go pixel by pixel through ReadPixel, which does
    // the conversion.
    if (pixels.Format() == PF_RGBA8888) {
      std::copy_n(pixels.Row(srcY + y) + static_cast<size_t>(srcX) * 4, static_cast<size_t>(w) * 4, dst.Row(y));
    } else {
      for (int x = 0; x < w; ++x) dst.WritePixel(x, y, pixels.ReadPixel(srcX + x, srcY + y));
    }
  }
}

void TImage::SetFramePixels(int frame, const TPixmap& pixels, int srcX, int srcY) {
  OwnPixels();
  int f = ClampFrame(frame);
  CopyCell(pixels, srcX, srcY, frames_[f]);
  Unlock(f);
}

void TImage::WritePixel(int x, int y, uint32_t argb, int frame) {
  // Each call moves the version on, so a larger change is better made under a single Lock and
  // Unlock.
  Lock(frame).WritePixel(x, y, argb);
  Unlock(frame);
}

std::unique_ptr<TImage> TImage::Clone() const {
  auto copy = std::make_unique<TImage>(width_, height_, Frames(), flags_);
  // Set explicitly because the constructor may have centred the handle.
  copy->SetHandle(handleX_, handleY_);
  copy->SetMaskColor(maskR_, maskG_, maskB_);
  // Frame decodes released pixels first. The copy gets no source, so its own pixels are never
  // released.
  for (int i = 0; i < Frames(); ++i) copy->SetFramePixels(i, Frame(i));
  return copy;
}

std::shared_ptr<const plat::detail::TCollisionMask> TImage::CollisionMask(int frame) const {
  int f = ClampFrame(frame);
  // Built on first request and shared, so a caller's mask stays valid when Unlock drops this
  // reference. Building it decodes released pixels; a kept mask needs none.
  if (!masks_[f]) masks_[f] = plat::detail::BuildCollisionMask(Frame(f));
  return masks_[f];
}
