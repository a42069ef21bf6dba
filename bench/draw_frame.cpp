// One full game frame through the drawing layer: a background, 52 rotated,
// alpha-blended cards, 200 additive particles and 40 lines of text. Reports
// the draw calls per frame and the CPU time the layer spends building and
// sending the frame (the present is not timed). Needs an X display or SDL's
// offscreen driver (SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/draw.h"
#include "platform/window/display.h"

namespace {

// The pictures and font that DrawFrame reads. Ok turns true only as the last step of building, so
// a scene with Ok false may hold null pointers and must not be drawn.
struct TScene {
  bool Ok = false;
  std::unique_ptr<TImage> Background, Particles;
  std::vector<std::unique_ptr<TImage>> Cards;
  std::unique_ptr<TImageFont> Font;
};

// Builds the scene on the first call and hands the same one to both benchmarks. A failure to open
// the window is kept too: later calls return the empty scene without trying again.
TScene& Scene() {
  static TScene s = [] {
    TScene scene;
    if (!plat::OpenGraphics(800, 600, 0, 60, "Tarnwick draw benchmark")) return scene;
    TPixmap bg(800, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) bg.WritePixel(x, y, plat::ARGB(255, 20, 60 + y / 10, 30 + x / 20));
    scene.Background = plat::LoadImageFromPixmap(bg);
    scene.Background->SetHandle(0, 0);
    for (int i = 0; i < 52; ++i) {
      TPixmap card(72, 100);
      card.ClearPixels(plat::ARGB(255, 250, 250, 240 - i));
      for (int k = 0; k < 5; ++k) {  // rounded corners
        // Row k clears 5 - k pixels from each side, so each corner loses a triangle of 5 + 4 + 3 +
        // 2 + 1 = 15 pixels.
        for (int j = 0; j + k < 5; ++j) {
          card.WritePixel(j, k, 0), card.WritePixel(71 - j, k, 0);
          card.WritePixel(j, 99 - k, 0), card.WritePixel(71 - j, 99 - k, 0);
        }
      }
      scene.Cards.push_back(plat::LoadImageFromPixmap(card));
      scene.Cards.back()->MidHandle();
    }
    TPixmap sheet(128 * 9, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128 * 9; ++x) {
        // x % 128 restarts in each cell, giving nine equal discs. d is the squared distance from
        // the cell's centre; alpha falls from 255 at d = 0 to 0 at d = 4095, and the test against
        // 4096 (64 squared) keeps it from going negative.
        int dx = x % 128 - 64, dy = y - 64, d = dx * dx + dy * dy;
        sheet.WritePixel(x, y, plat::ARGB(d < 4096 ? 255 - d / 16 : 0, 255, 220, 160));
      }
    scene.Particles = plat::LoadAnimImageFromPixmap(sheet, 128, 128, 0, 9);
    scene.Particles->MidHandle();
    std::ifstream in("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scene.Font = plat::LoadImageFontFromMemory(bytes.data(), bytes.size(), 14);
    scene.Ok = true;
    return scene;
  }();
  return s;
}

// Draw settings stay in force until changed, so the order of calls matters. frameNo changes only
// the rotations: each frame draws the same number of pictures at the same places.
void DrawFrame(const TScene& s, int frameNo) {
  plat::ResetDrawState();
  plat::Cls();
  plat::DrawImage(*s.Background, 0, 0);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.95f);
  for (int i = 0; i < 52; ++i) {
    plat::SetRotation(static_cast<float>((i * 37 + frameNo) % 360));
    // Four rows of 13: card 14 is in column 1, row 1, at (115, 210).
    plat::DrawImage(*s.Cards[i], 60.0f + (i % 13) * 55, 90.0f + (i / 13) * 120, 0);
  }
  plat::SetRotation(0);
  plat::SetBlend(plat::LIGHTBLEND);
  for (int i = 0; i < 200; ++i) {
    plat::SetAlpha(0.3f + (i % 7) * 0.1f);
    plat::SetColor(255, 128 + i % 128, 64);
    plat::SetScale(0.2f + (i % 5) * 0.05f, 0.2f + (i % 5) * 0.05f);
    plat::SetRotation(static_cast<float>(i * 13 + frameNo));
    // The remainders scatter the particles but keep their positions within 20 to 779 across and 20
    // to 579 down; particle 21 lands at (37, 573).
    plat::DrawImage(*s.Particles, 20.0f + (i * 37) % 760, 20.0f + (i * 53) % 560, i % 9);
  }
  // Without these resets the text would take on the last particle's scale, rotation, colour, alpha
  // and blend.
  plat::SetScale(1, 1);
  plat::SetRotation(0);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetImageFont(s.Font.get());
  for (int line = 0; line < 40; ++line)
    plat::DrawText("Line " + std::to_string(line) + ": Score 12345  Time 03:27  Moves 88  Élan", 10.0f,
                   5.0f + line * 14);
  plat::FlushDrawing();
}

void BM_DrawFrame(benchmark::State& state) {
  TScene& s = Scene();
  if (!s.Ok) {
    state.SkipWithError("no display");
    return;
  }
  DrawFrame(s, 0);  // first frame uploads the textures
  plat::Present(false);
  int frameNo = 1;
  plat::TDrawStats total;
  for (auto _ : state) {
    // Zeroed for each frame, so the untimed first frame stays out of the totals.
    plat::ResetDrawStats();
    DrawFrame(s, frameNo++);
    plat::TDrawStats st = plat::GetDrawStats();
    total.DrawCalls += st.DrawCalls;
    total.Quads += st.Quads;
    total.TextureBinds += st.TextureBinds;
    total.BlendChanges += st.BlendChanges;
    state.PauseTiming();
    plat::Present(false);
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = total.DrawCalls / n;
  state.counters["quads"] = total.Quads / n;
  state.counters["texture_binds"] = total.TextureBinds / n;
  state.counters["blend_changes"] = total.BlendChanges / n;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// The same frame with its present, for the whole cost on this machine.
void BM_DrawFrameAndPresent(benchmark::State& state) {
  TScene& s = Scene();
  if (!s.Ok) {
    state.SkipWithError("no display");
    return;
  }
  int frameNo = 1;
  for (auto _ : state) {
    DrawFrame(s, frameNo++);
    plat::Present(false);
  }
}
// Wall-clock time, because a present may wait without using CPU.
BENCHMARK(BM_DrawFrameAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
