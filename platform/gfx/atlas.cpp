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
    // A shelf of about the right height (not wasting more than a third).
    for (auto& s : p.Shelves) {
      if (s.Height < bh || s.Height > bh + bh / 3 + 4) continue;
      int sx;
      if (TryShelf(p, s, bw, sx)) {
        x = sx + kAtlasGutter;
        y = s.Y + kAtlasGutter;
        ++p.Items;
        return static_cast<int>(i);
      }
    }
    if (p.NextY + bh <= kAtlasPageSize) {
      p.Shelves.push_back({p.NextY, bh, bw, {}});
      x = kAtlasGutter;
      y = p.NextY + kAtlasGutter;
      p.NextY += bh;
      while (p.Height < p.NextY) p.Height *= 2;
      ++p.Items;
      return static_cast<int>(i);
    }
  }
  NewPage(filtered, false, kAtlasPageSize, kAtlasMinHeight);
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
