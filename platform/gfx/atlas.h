#pragma once
// Texture atlas bookkeeping (no GL here): small frames share large pages so
// that a frame full of different cards, particles and glyphs needs only a few
// texture binds. Big frames get a page of their own. The renderer creates and
// fills the GL textures of the pages.
#include <cstdint>
#include <vector>

namespace plat::detail {

constexpr int kAtlasPageSize = 2048;  // the most a shared page grows to on either side
constexpr int kAtlasMinSide = 64;     // a shared page starts this size and doubles a side as it fills
constexpr int kAtlasMaxItem = 512;  // frames larger than this on either side get their own page
constexpr int kAtlasGutter = 1;     // transparent texels around each frame

struct TAtlasPage {
  bool InUse = false;
  bool Filtered = true;
  bool Solo = false;
  // The page's size. A shared page is only as large as its frames need (each
  // side a power of two); its frames never move as it grows.
  int Width = 0, Height = 0;
  uint32_t Texture = 0;  // GL name, 0 when not created in the current context
  int TextureWidth = 0, TextureHeight = 0;  // size of Texture as made; smaller once the page has grown since
  uint32_t Epoch = 0;    // context epoch of Texture
  int Items = 0;
  struct Shelf {
    int Y, Height, Used;
    std::vector<std::pair<int, int>> Free;  // freed spans (x, width)
  };
  std::vector<Shelf> Shelves;
  int NextY = 0;
};

// Finds room for a w x h frame; returns the page and sets x, y (inside the gutter).
int AtlasAllocate(int w, int h, bool filtered, int& x, int& y);
void AtlasFree(int page, int x, int y, int w, int h);
std::vector<TAtlasPage>& AtlasPages();
// Called before space of a page is given back, so that the renderer can send
// quads still waiting to be drawn from it (unset without a display).
using TPageReleaseHook = void (*)(int page);
void SetAtlasReleaseHook(TPageReleaseHook hook);
// GL textures of pages that were emptied, waiting for deletion by the renderer.
std::vector<std::pair<uint32_t, uint32_t>>& AtlasDeadTextures();  // (texture, epoch)

}  // namespace plat::detail
