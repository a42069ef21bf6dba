#pragma once
// Images by upper-cased name, loaded from one folder with a default
// extension. A bank owns its images; a second image filed under a name
// replaces the first.
#include <map>
#include <memory>
#include <string>

#include "graphics/gameimage.h"

class TImageBank {
 public:
  std::map<std::string, std::shared_ptr<TGameImage>> Items;
  std::string Path;
  std::string Ext = ".png";

  // Kilobytes of pixels (and of textures) of every image in the bank.
  int CalcRAM() const;
  int CalcVRAM() const;
  // Path = folder with "/" added unless it ends in "/" or "\".
  int SetPath(const std::string& folder);
  // Loads Path + file (Ext when the file has no extension) and files it under
  // name, or under the file name without folder and extension when name is "".
  int Load(const std::string& file, const std::string& name, int flags, int midhandle);
  int LoadNoMid(const std::string& file, const std::string& name, int flags);
  // The path Load reads for file.
  std::string FilePath(const std::string& file) const;
  // A strip from Path + file + Ext; mid-handled only when midhandle is 1.
  int LoadAnim(const std::string& file, int cellWidth, int cellHeight, int firstFrame, int frameCount, int flags,
               int midhandle);
  // The image under the upper-cased name. A missing one stops the program
  // while ShowErrors is set, else gives null.
  std::shared_ptr<TGameImage> Find(const std::string& name) const;
  // The drawing-layer image under the name, or null; never an error.
  TImage* FindTImage(const std::string& name) const;
  int Precache();

  // Files the image under its name (the map's insert).
  void Insert(std::shared_ptr<TGameImage> image);
};

// Wraps an image that already exists into a bank (into `images` when bank is
// null), under the name upper-cased.
int AddToImageBank(std::shared_ptr<TImage> image, const std::string& name, int midhandle, TImageBank* bank);

// The game's banks: interface and card images, and the faces of each suit.
extern TImageBank images;
extern TImageBank imagesHearts;
extern TImageBank imagesDiamonds;
extern TImageBank imagesSpades;
extern TImageBank imagesClubs;
