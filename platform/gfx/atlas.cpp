#include "platform/gfx/atlas.h"

#include <algorithm>

namespace plat::detail {

// Never destroyed: images held in globals free their atlas space while the
// program exits, in whatever order the globals go.
std::vector<TAtlasPage>& AtlasPages() {
  static auto* pages = new std::vector<TAtlasPage>();
  return *pages;
}

std::vector<std::pair<uint32_t, uint32_t>>& AtlasDeadTextures() {
  static auto* dead = new std::vector<std::pair<uint32_t, uint32_t>>();
  return *dead;
}

namespace {

TPageReleaseHook& ReleaseHook() {
  static TPageReleaseHook hook = nullptr;
  return hook;
}

int NewPage(bool filtered, bool solo, int w, int h) {
  auto& pages = AtlasPages();
  size_t i = 0;
  while (i < pages.size() && pages[i].InUse) ++i;
  if (i == pages.size()) pages.emplace_back();
  TAtlasPage& p = pages[i];
  p = TAtlasPage{};
  p.InUse = true;
  p.Filtered = filtered;
  p.Solo = solo;
  p.Width = w;
  p.Height = h;
  return static_cast<int>(i);
}

// Room in a shelf of a page: a freed span first, else the shelf's end.
bool TryShelf(TAtlasPage& p, TAtlasPage::Shelf& s, int w, int& x) {
  for (size_t k = 0; k < s.Free.size(); ++k) {
    auto& [fx, fw] = s.Free[k];
    if (fw >= w) {
      x = fx;
      fx += w;
      fw -= w;
      if (fw == 0) s.Free.erase(s.Free.begin() + static_cast<long>(k));
      return true;
    }
  }
  if (s.Used + w <= p.Width) {
    x = s.Used;
    s.Used += w;
    return true;
  }
  return false;
}

bool Suits(const TAtlasPage::Shelf& s, int bh) { return s.Height >= bh && s.Height <= bh + bh / 3 + 4; }

// Room for a bw x bh box (gutter included) within the page's present size:
// a shelf of about the right height (not wasting more than a third), else a
// new shelf below the others.
bool Place(TAtlasPage& p, int bw, int bh, int& x, int& y) {
  for (auto& s : p.Shelves) {
    if (!Suits(s, bh)) continue;
    int sx;
    if (TryShelf(p, s, bw, sx)) {
      x = sx + kAtlasGutter;
      y = s.Y + kAtlasGutter;
      return true;
    }
  }
  if (bw > p.Width || p.NextY + bh > p.Height) return false;
  p.Shelves.push_back({p.NextY, bh, bw, {}});
  x = kAtlasGutter;
  y = p.NextY + kAtlasGutter;
  p.NextY += bh;
  return true;
}

// Doubles a side of a shared page so that a box that did not fit may: the
// width when the box is wider or a shelf of its height is full, else the
// height for a new shelf. False when the page cannot grow for it.
bool Grow(TAtlasPage& p, int bw, int bh) {
  const bool shelf = std::any_of(p.Shelves.begin(), p.Shelves.end(), [&](const auto& s) { return Suits(s, bh); });
  if (p.Width < kAtlasPageSize && (bw > p.Width || shelf)) {
    p.Width *= 2;
    return true;
  }
  if (p.Height < kAtlasPageSize) {
    p.Height *= 2;
    return true;
  }
  return false;
}

}  // namespace

void SetAtlasReleaseHook(TPageReleaseHook hook) { ReleaseHook() = hook; }

int AtlasAllocate(int w, int h, bool filtered, int& x, int& y) {
  int bw = w + 2 * kAtlasGutter, bh = h + 2 * kAtlasGutter;
  if (w > kAtlasMaxItem || h > kAtlasMaxItem) {
    int page = NewPage(filtered, true, w, h);
    AtlasPages()[page].Items = 1;
    x = y = 0;
    return page;
  }
  auto& pages = AtlasPages();
  for (size_t i = 0; i < pages.size(); ++i) {
    TAtlasPage& p = pages[i];
    if (!p.InUse || p.Solo || p.Filtered != filtered) continue;
    do {
      if (Place(p, bw, bh, x, y)) {
        ++p.Items;
        return static_cast<int>(i);
      }
    } while (Grow(p, bw, bh));
  }
  NewPage(filtered, false, kAtlasMinSide, kAtlasMinSide);
  return AtlasAllocate(w, h, filtered, x, y);
}

void AtlasFree(int page, int x, int y, int w, int h) {
  auto& pages = AtlasPages();
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  TAtlasPage& p = pages[page];
  if (!p.InUse) return;
  if (ReleaseHook()) ReleaseHook()(page);
  if (!p.Solo) {
    int bx = x - kAtlasGutter, by = y - kAtlasGutter, bw = w + 2 * kAtlasGutter;
    (void)h;
    for (auto& s : p.Shelves) {
      if (s.Y != by) continue;
      s.Free.push_back({bx, bw});
      // Merge neighbouring free spans so that wide frames fit again.
      std::sort(s.Free.begin(), s.Free.end());
      std::vector<std::pair<int, int>> merged;
      for (auto& f : s.Free) {
        if (!merged.empty() && merged.back().first + merged.back().second == f.first) {
          merged.back().second += f.second;
        } else {
          merged.push_back(f);
        }
      }
      if (!merged.empty() && merged.back().first + merged.back().second == s.Used) {
        s.Used = merged.back().first;
        merged.pop_back();
      }
      s.Free = std::move(merged);
      break;
    }
  }
  if (--p.Items <= 0) {
    if (p.Texture) AtlasDeadTextures().push_back({p.Texture, p.Epoch});
    p = TAtlasPage{};
  }
}

}  // namespace plat::detail
