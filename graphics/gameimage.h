#pragma once
// A named image of the drawing layer (one picture or a strip of equal frames)
// with its size, half size and whether its handle is at its centre.
#include "common/stringhelpers.h"
#include <memory>
#include <string>

class TImage;

class TGameImage {
 public:
  std::string name;              // the loaders store it upper-cased
  std::shared_ptr<TImage> image;
  int w = 0, h = 0;              // one frame
  float w2 = 0, h2 = 0;          // integer halves
  int midhandled = 0;            // 1: the handle is at the centre
  int tag = 0;                   // free for owners

  // Set: Load and LoadAnim build every frame at once.
  static int AutoPrecache;

  // Pixel bytes of every frame at 4 bytes a pixel.
  int CalcRAM() const;
  // Texture bytes: width and height rounded up to powers of two.
  int CalcVRAM() const;

  // Loaders that stop the program when the file cannot be loaded.
  static std::shared_ptr<TGameImage> Create(const std::string& path, int flags, int midhandle);
  // A strip when frameCount is above 1, else a single picture.
  static std::shared_ptr<TGameImage> CreateAuto(const std::string& path, int cellWidth, int cellHeight,
                                                int firstFrame, int frameCount, int flags, int midhandle);
  // Wraps an image that already exists; the name is kept as given.
  static std::shared_ptr<TGameImage> CreateFromImage(std::shared_ptr<TImage> image, const std::string& name,
                                                     int midhandle);

  // Frame 0 at x, y with the drawing layer's current state.
  int Draw(float x, float y) const;
  int GetSize();
  // name = the path without folder and extension, upper-cased.
  int Load(const std::string& path, int flags, int midhandle);
  int LoadAnim(const std::string& path, int cellWidth, int cellHeight, int firstFrame, int frameCount, int flags,
               int midhandle);
  int MidHandle(int on);
  int Precache();
};

// The file name of a path without its folder and extension, upper-cased.
std::string ImageNameFromPath(const std::string& path);
