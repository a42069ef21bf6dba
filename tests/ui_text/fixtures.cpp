/*
 * Builds the inputs of the text tests in memory: glyph lines are formatted one by one, joined
 * under fixed header lines into a descriptor, turned into bytes and handed to a font's reader. The
 * ready-made font takes this same path over a blank page, so it needs no files on disk. Only the
 * file helper touches the disk.
 */
#include "tests/ui_text/fixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gfx/image.h"
#include "ui/bitmapfont.h"

namespace uitest {

std::string Glyph(int id, int x, int y, int w, int h, int xoff, int yoff, int adv) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "char id=%-4d x=%-5d y=%-5d width=%-4d height=%-4d xoffset=%-4d yoffset=%-4d xadvance=%-4d page=0  "
                "chnl=15",
                id, x, y, w, h, xoff, yoff, adv);
  return buf;
}

std::string Descriptor(const std::vector<std::string>& glyphs, const std::string& scaleLine, int lineHeight) {
  std::string s;
  if (!scaleLine.empty()) s += scaleLine + "\r\n";
  s += "info face=\"Test\" size=20 bold=0 italic=0\r\n";
  s += "common lineHeight=" + std::to_string(lineHeight) + " base=16 scaleW=128  scaleH=64   pages=1\r\n";
  s += "page id=0 file=\"test.png\"\r\n";
  s += "chars count=" + std::to_string(glyphs.size()) + "\r\n";
  for (const auto& g : glyphs) s += g + "\r\n";
  // Follows the glyphs as a line that is not one; a test also searches for this word to cut the
  // text there.
  s += "kerning first=65 second=66 amount=-1\r\n";
  return s;
}

std::shared_ptr<TBitmapFont> TenPixelFont() {
  auto f = std::make_shared<TBitmapFont>();
  f->Image = plat::CreateImage(64, 64, 1, 0);
  f->Image->SetHandle(0, 0);
  std::vector<std::string> g;
  // All 95 codes share one cell, which is enough where only positions and widths matter.
  for (int c = 32; c < 127; ++c) g.push_back(Glyph(c, 0, 0, 10, 10, 0, 0, 10));
  f->ReadDescriptor(Bytes(Descriptor(g)), 0);
  return f;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps line ends and UTF-16 bytes exactly as given.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace uitest
