/*
 * Loads or wraps a picture and keeps the measurements that drawing code asks for. Both loaders
 * follow one order: name, image, GetSize, MidHandle, then Precache when AutoPrecache is set.
 * CreateFromImage does the same without precaching and keeps the name it is given. The other
 * methods accept a missing image and then do nothing or return 0.
 */
#include "graphics/gameimage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/stringhelpers.h"
#include "platform/gfx/draw.h"

int TGameImage::AutoPrecache = 0;

namespace {
// Holds only the upper end: two frames of 20000 by 20000 need 3200000000 bytes, which an int
// cannot carry.
int SaturateInt(int64_t v) {
  return static_cast<int>(std::min<int64_t>(v, std::numeric_limits<int>::max()));
}
}  // namespace

std::string ImageNameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is sought in the file part alone, so a dotted folder does no harm, and only the last
  // extension goes: "art.v/card.back.png" gives "CARD.BACK".
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.erase(dot);
  return ccUpper(file);
}

int TGameImage::CalcRAM() const {
  if (!image) return 0;
  // The first factor is widened so that the whole product is computed in 64 bits.
  return SaturateInt(int64_t{image->Width()} * 4 * image->Height() * image->Frames());
}

int TGameImage::CalcVRAM() const {
  if (!image) return 0;
  // A frame of 100 by 60 counts as 128 by 64, which is 32768 bytes.
  return SaturateInt(int64_t{ccPow2Size(image->Width())} * 4 * ccPow2Size(image->Height()) * image->Frames());
}

std::shared_ptr<TGameImage> TGameImage::Create(const std::string& path, int flags, int midhandle) {
  auto img = std::make_shared<TGameImage>();
  img->Load(path, flags, midhandle);
  return img;
}

std::shared_ptr<TGameImage> TGameImage::CreateAuto(const std::string& path, int cellWidth, int cellHeight,
                                                   int firstFrame, int frameCount, int flags, int midhandle) {
  auto img = std::make_shared<TGameImage>();
  if (frameCount > 1)
    img->LoadAnim(path, cellWidth, cellHeight, firstFrame, frameCount, flags, midhandle);
  else
    img->Load(path, flags, midhandle);
  return img;
}

std::shared_ptr<TGameImage> TGameImage::CreateFromImage(std::shared_ptr<TImage> image, const std::string& name,
                                                        int midhandle) {
  auto img = std::make_shared<TGameImage>();
  img->image = std::move(image);
  img->name = name;
  img->GetSize();
  img->MidHandle(midhandle);
  return img;
}

int TGameImage::Draw(float x, float y) const {
  if (image) plat::DrawImage(*image, x, y, 0);
  return 0;
}

int TGameImage::GetSize() {
  // Without an image the earlier sizes stay as they were.
  if (!image) return 0;
  w = image->Width();
  h = image->Height();
  // Halved as integers to keep whole pixels: a width of 33 gives 16.
  w2 = static_cast<float>(w / 2);
  h2 = static_cast<float>(h / 2);
  return 0;
}

int TGameImage::Load(const std::string& path, int flags, int midhandle) {
  name = ImageNameFromPath(path);
  image = ccLoadBitmap(path, flags);
  GetSize();
  MidHandle(midhandle);
  if (AutoPrecache) Precache();
  return 0;
}

int TGameImage::LoadAnim(const std::string& path, int cellWidth, int cellHeight, int firstFrame, int frameCount,
                         int flags, int midhandle) {
  name = ImageNameFromPath(path);
  image = ccLoadAnimBitmap(path, cellWidth, cellHeight, firstFrame, frameCount, flags);
  GetSize();
  MidHandle(midhandle);
  if (AutoPrecache) Precache();
  return 0;
}

int TGameImage::MidHandle(int on) {
  if (on) {
    if (image) image->MidHandle();
    // The flag records the request even when there is no image to apply it to.
    midhandled = 1;
  } else {
    if (image) image->SetHandle(0, 0);
    midhandled = 0;
  }
  return 0;
}

int TGameImage::Precache() {
  if (image) ccCreateFrames(*image);
  return 0;
}
