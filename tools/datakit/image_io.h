#pragma once
// Reading and writing the picture files of the data set (build-time tools and
// the data tests only; the game decodes pictures through its platform layer).
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// The game treats one colour as transparent when it loads a picture: magenta
// while it starts up, black afterwards. Nudges every visible pixel of exactly
// either colour by one step so that no drawn pixel disappears.
void AvoidMaskColours(RgbaImage& image);

bool WritePng(const std::string& path, const RgbaImage& image);
bool ReadPng(const std::string& path, RgbaImage& image);
// Baseline JPEG of the RGB channels, fixed quality (no timestamps, no EXIF).
bool WriteJpeg(const std::string& path, const RgbaImage& image, int quality);
bool ReadJpeg(const std::string& path, RgbaImage& image);

}  // namespace datakit
