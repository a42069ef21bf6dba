/*
 * Makes test pictures in memory and reads one font from disk, giving tests encoded bytes to load.
 */
#include "tests/platform_gfx/fixtures.h"

#include <fstream>
#include <iterator>

namespace gfxtest {

TPixmap Solid(int width, int height, uint32_t argb) {
  TPixmap p(width, height);
  p.ClearPixels(argb);
  return p;
}

std::vector<uint8_t> Png(const TPixmap& pixmap) { return plat::EncodePNG(pixmap, 6); }

TPixmap Card(int width, int height, int corner, uint32_t argb) {
  TPixmap p = Solid(width, height, argb);
  for (int y = 0; y < corner; ++y) {
    // Row y clears corner - y pixels per side: 3, 2, 1 for corner 3. A corner above width or
    // height makes mirrored coordinates negative.
    for (int x = 0; x + y < corner; ++x) {
      p.WritePixel(x, y, 0);
      p.WritePixel(width - 1 - x, y, 0);
      p.WritePixel(x, height - 1 - y, 0);
      p.WritePixel(width - 1 - x, height - 1 - y, 0);
    }
  }
  return p;
}

const std::vector<uint8_t>& CarlitoBytes() {
  // Read once, on the first call; a failed open leaves the iterators equal, giving an empty
  // vector.
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

}  // namespace gfxtest
