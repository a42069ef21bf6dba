// Writes the small binary and text data files that are computed rather than
// written by hand: the standard Klondike layout and the bonus fly-out effect.
//
// Usage: tarnwick_textgen LAYOUT_FILE PAR_FILE
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The Klondike columns as the game places them: centres 120..660 (90 apart)
// at y 205 on screen; the game adds (25, 125) to what the file holds.
constexpr int kColumns = 7;
constexpr int kFirstX = 120 - 25;
constexpr int kColumnStep = 90;
constexpr int kFirstY = 205 - 125;
constexpr int kRowStep = 20;  // the same spacing that moves stack cards at

std::string KlondikeLayout() {
  std::string out = "Tarnwick Card Layout\r\n";
  // Row by row, like a hand deal; within a column the top card comes first,
  // so only the last card of each column is left uncovered.
  for (int row = 0; row < kColumns; ++row) {
    for (int col = row; col < kColumns; ++col) {
      char line[64];
      std::snprintf(line, sizeof line, "%d,%d,%#.9g\r\n", kFirstX + col * kColumnStep, kFirstY + row * kRowStep, 0.0);
      out += line;
    }
  }
  return out;
}

// One emitter record of a particle effect file, in file order.
struct EmitterRecord {
  float delay = 0, duration = 10, rate = 1, eachFrame = 1;
  float speedX = 0, speedY = 0, speedVarX = 0, speedVarY = 0;
  float sizeVar = 0, launchSize = 1, grow = 0, minSize = 0, maxSize = 1;
  float alpha = 1, alphaVar = 0, alphaChange = 0;
  float rotationSpeed = 0, rotationVar = 0, rotationStart = 0;
  float offsetX = 0, offsetY = 0, offsetVarX = 0, offsetVarY = 0;
  float colorChangeR = 0, colorChangeG = 0, colorChangeB = 0;
  float lifeTime = 100;
  std::int32_t renderType = 3;  // off
  std::int32_t image = 4;
  float colorR = 255, colorG = 255, colorB = 255;
  float gravityX = 0, gravityY = 0;
};

void PutFloat(std::string& out, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}
void PutInt(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

std::string Encode(const EmitterRecord& e) {
  std::string out;
  for (float f : {e.delay,      e.duration,    e.rate,          e.eachFrame,    e.speedX,        e.speedY,  e.speedVarX,
                  e.speedVarY,  e.sizeVar,     e.launchSize,    e.grow,         e.minSize,       e.maxSize, e.alpha,
                  e.alphaVar,   e.alphaChange, e.rotationSpeed, e.rotationVar,  e.rotationStart, e.offsetX, e.offsetY,
                  e.offsetVarX, e.offsetVarY,  e.colorChangeR,  e.colorChangeG, e.colorChangeB,  e.lifeTime})
    PutFloat(out, f);
  PutInt(out, e.renderType);
  PutInt(out, e.image);
  for (float f : {e.colorR, e.colorG, e.colorB, e.gravityX, e.gravityY}) PutFloat(out, f);
  return out;
}

// A short golden trail: a warm glow that follows the award, star sparks
// that spin off it and a faint halo. The game drops the award when the
// first emitter has run out, so that one carries the effect's length.
std::string BonusFly() {
  std::vector<EmitterRecord> e(10);
  EmitterRecord& glow = e[0];
  glow.duration = 24;
  glow.rate = 0;
  glow.eachFrame = 1;
  glow.speedVarX = 0.6f;
  glow.speedVarY = 0.6f;
  glow.launchSize = 0.45f;
  glow.sizeVar = 0.1f;
  glow.grow = -0.008f;
  glow.minSize = 0.05f;
  glow.maxSize = 0.6f;
  glow.alpha = 0.85f;
  glow.alphaVar = 0.1f;
  glow.alphaChange = -0.028f;
  glow.colorR = 255;
  glow.colorG = 214;
  glow.colorB = 90;
  glow.colorChangeG = -0.6f;
  glow.colorChangeB = -1.2f;
  glow.lifeTime = 32;
  glow.renderType = 1;
  glow.image = 0;

  EmitterRecord& stars = e[1];
  stars.duration = 24;
  stars.rate = 0;
  stars.eachFrame = 2;
  stars.speedVarX = 1.8f;
  stars.speedVarY = 1.8f;
  stars.gravityY = 0.04f;
  stars.launchSize = 0.22f;
  stars.sizeVar = 0.06f;
  stars.grow = -0.003f;
  stars.minSize = 0.04f;
  stars.maxSize = 0.3f;
  stars.alpha = 1.0f;
  stars.alphaChange = -0.03f;
  stars.rotationSpeed = 4;
  stars.rotationVar = 6;
  stars.offsetVarX = 6;
  stars.offsetVarY = 6;
  stars.colorR = 255;
  stars.colorG = 236;
  stars.colorB = 150;
  stars.lifeTime = 34;
  stars.renderType = 1;
  stars.image = 1;

  EmitterRecord& halo = e[2];
  halo.duration = 24;
  halo.rate = 0;
  halo.eachFrame = 4;
  halo.launchSize = 0.7f;
  halo.grow = 0.01f;
  halo.maxSize = 1.0f;
  halo.alpha = 0.3f;
  halo.alphaChange = -0.012f;
  halo.colorR = 255;
  halo.colorG = 190;
  halo.colorB = 60;
  halo.lifeTime = 24;
  halo.renderType = 1;
  halo.image = 2;

  std::string out;
  for (const auto& r : e) out += Encode(r);
  return out;
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  file.close();  // the last bytes leave the buffer here, and may fail
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LAYOUT_FILE PAR_FILE\n", argv[0]);
    return 2;
  }
  const std::string par = BonusFly();
  if (par.size() != 1360) {
    std::fprintf(stderr, "textgen: effect file has %zu bytes\n", par.size());
    return 1;
  }
  if (!WriteFile(argv[1], KlondikeLayout()) || !WriteFile(argv[2], par)) {
    std::fprintf(stderr, "textgen: cannot write output\n");
    return 1;
  }
  return 0;
}
