#include "tests/ui_text/fixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gfx/draw.h"

namespace uitest {

TRecording::TRecording() {
  plat::ResetDrawState();
  plat::SetDrawRecorder(&Rec);
}

TRecording::~TRecording() {
  plat::SetDrawRecorder(nullptr);
  plat::ResetDrawState();
}

std::vector<plat::TDrawRecord> TRecording::Of(plat::TDrawOp op) const {
  std::vector<plat::TDrawRecord> out;
  for (const auto& r : Rec.Records)
    if (r.Op == op) out.push_back(r);
  return out;
}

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
  s += "kerning first=65 second=66 amount=-1\r\n";
  return s;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace uitest
