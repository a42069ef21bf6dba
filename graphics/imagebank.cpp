/*
 * Each way in ends at Insert, which files an image under the name it carries at that moment.
 * Lookups upper-case the name they are asked for, so a key must be upper-cased to be found. Find
 * can raise an error for a missing name, while FindTImage stays quiet.
 */
#include "graphics/imagebank.h"

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/stringhelpers.h"

TImageBank images;
TImageBank imagesHearts;
TImageBank imagesDiamonds;
TImageBank imagesSpades;
TImageBank imagesClubs;

int TImageBank::CalcRAM() const {
  int64_t total = 0;
  for (const auto& [key, img] : Items) total += img ? img->CalcRAM() : 0;
  // Divided once at the end so that small images still count: two of 600 bytes make 1 kilobyte,
  // not 0.
  return static_cast<int>(total / 1024);
}

int TImageBank::CalcVRAM() const {
  int64_t total = 0;
  for (const auto& [key, img] : Items) total += img ? img->CalcVRAM() : 0;
  return static_cast<int>(total / 1024);
}

int TImageBank::SetPath(const std::string& folder) {
  Path = ccAddSlash(folder);
  return 0;
}

void TImageBank::Insert(std::shared_ptr<TGameImage> image) {
  if (!image) return;
  const std::string key = image->name;
  // Renaming an image later does not refile it. A replaced image lives on for others who still
  // hold it.
  Items[key] = std::move(image);
}

std::string TImageBank::FilePath(const std::string& file) const { return Path + ccWithDefaultExt(file, Ext); }

int TImageBank::Load(const std::string& file, const std::string& name, int flags, int midhandle) {
  auto img = std::make_shared<TGameImage>();
  img->Load(FilePath(file), flags, midhandle);
  // Must follow the load, which sets the name from the path.
  if (!name.empty()) img->name = ccUpper(name);
  Insert(std::move(img));
  return 0;
}

int TImageBank::LoadNoMid(const std::string& file, const std::string& name, int flags) {
  return Load(file, name, flags, 0);
}

int TImageBank::LoadAnim(const std::string& file, int cellWidth, int cellHeight, int firstFrame, int frameCount,
                         int flags, int midhandle) {
  auto img = std::make_shared<TGameImage>();
  // Ext is always appended here, unlike in Load, so file comes without an extension.
  img->LoadAnim(Path + file + Ext, cellWidth, cellHeight, firstFrame, frameCount, flags, midhandle == 1 ? 1 : 0);
  Insert(std::move(img));
  return 0;
}

std::shared_ptr<TGameImage> TImageBank::Find(const std::string& name) const {
  const std::string key = ccUpper(name);
  auto it = Items.find(key);
  if (it != Items.end()) return it->second;
  if (ShowErrors) ccFatalError("Image '" + key + "' was Not found in the ImageBank");
  return nullptr;
}

TImage* TImageBank::FindTImage(const std::string& name) const {
  auto it = Items.find(ccUpper(name));
  if (it == Items.end() || !it->second) return nullptr;
  // A borrowed pointer: it lasts only as long as someone holds the image.
  return it->second->image.get();
}

int TImageBank::Precache() {
  for (auto& [key, img] : Items) {
    if (img) img->Precache();
  }
  return 0;
}

int AddToImageBank(std::shared_ptr<TImage> image, const std::string& name, int midhandle, TImageBank* bank) {
  // Upper-cased here because CreateFromImage keeps the name as given, and Find would miss it
  // otherwise.
  auto img = TGameImage::CreateFromImage(std::move(image), ccUpper(name), midhandle);
  (bank ? *bank : images).Insert(std::move(img));
  return 0;
}
