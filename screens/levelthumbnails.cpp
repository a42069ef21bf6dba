/*
 * Turns card layouts into the small pictures of a level chooser. Each maker loads a pile of cards,
 * takes the picture's size from the largest card position, paints the cards at the reduced scale
 * and hands back a new one-frame image together with the card count. A second group works on
 * finished pictures: it finds the rectangle that holds visible pixels and the scale that fits this
 * rectangle into a given room. A drawn placeholder stands in where a maker returned null.
 */
#include "screens/levelthumbnails.h"

#include <algorithm>
#include <cstdlib>

#include "common/ccimages.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "table/cardlist.h"

std::unique_ptr<TPixmap> CreateLevelPixmap;

namespace {

constexpr int kBackDesign = 3;
// The pixel buffer: the scaled size of an 860 x 495 table.
constexpr int kPixmapWidth = 206, kPixmapHeight = 118;

// The cast drops the fraction: layout position 100 gives 24, and so does 103, whose 24.72 is cut.
int Scaled(float v) { return static_cast<int>(ThumbnailScale * v); }

std::shared_ptr<TImage> ThumbnailImage(int width, int height) {
  auto image = std::make_shared<TImage>(width, height, 1, MASKEDIMAGE | DYNAMICIMAGE);
  image->SetHandle(0, 0);
  return image;
}

}  // namespace

// The maxima start at 0, so an empty pile, or one wholly left of and above the origin, still gets
// 23 x 23 pixels (0.24 x 96 = 23.04). A largest x of 400 gives 0.24 x 496 = 119.04, so a width of
// 119.
void LevelThumbnailSize(const TCardList& cards, int& width, int& height) {
  int largestX = 0, largestY = 0;
  for (const auto& card : cards) {
    if (card->x > static_cast<float>(largestX)) largestX = static_cast<int>(card->x);
    if (card->y > static_cast<float>(largestY)) largestY = static_cast<int>(card->y);
  }
  // A far-flung card must not ask for a picture larger than the screen.
  width = std::min(Scaled(static_cast<float>(largestX + ThumbnailMargin)), MaxThumbnailWidth);
  height = std::min(Scaled(static_cast<float>(largestY + ThumbnailMargin)), MaxThumbnailHeight);
}

std::shared_ptr<TImage> DrawLevelThumbnail(const TCardList& cards) {
  int width = 0, height = 0;
  LevelThumbnailSize(cards, width, height);
  float scaleX = 1, scaleY = 1;
  // Scale and blend belong to the drawing layer, not to this picture, so both are read here and
  // put back after the off-screen drawing. Otherwise whatever is drawn next would come out shrunk.
  plat::GetScale(scaleX, scaleY);
  const int blend = plat::GetBlend();
  auto pixels = plat::DrawOffscreen(width, height, [&] {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetScale(ThumbnailScale, ThumbnailScale);
    for (const auto& card : cards)
      card->DrawClosedCard(0, Scaled(card->x), Scaled(card->y), nullptr, nullptr, kBackDesign);
  });
  plat::SetScale(scaleX, scaleY);
  plat::SetBlend(blend);
  auto image = ThumbnailImage(width, height);
  image->SetFramePixels(0, *pixels);
  return image;
}

std::shared_ptr<TImage> MatchingTripeaksCreateLevelImage(const std::string& path, int& count, int) {
  TCardList cards;
  cards.LoadCards(path, 0, 0);
  count = cards.Count();
  return DrawLevelThumbnail(cards);
}

std::shared_ptr<TImage> MatchingTripeaksCreateCustomLevelImage(const std::string& path, int& count, int) {
  TCardList cards;
  // Set before the read, so the early return leaves a count of 0 and not the caller's old value.
  count = 0;
  if (!cards.ReadCards(path, 0, 0, TLayoutOrigin::Player)) return nullptr;
  count = cards.Count();
  return DrawLevelThumbnail(cards);
}

std::shared_ptr<TImage> MatchingTripeaksCreateLevelImageLinux(const std::string& path, int& count, int) {
  const auto small = images.Find("cardsmall");
  TCardList cards;
  cards.LoadCards(path, 0, 0);
  int width = 0, height = 0;
  LevelThumbnailSize(cards, width, height);
  if (!CreateLevelPixmap) CreateLevelPixmap = std::make_unique<TPixmap>(kPixmapWidth, kPixmapHeight, PF_RGBA8888);
  // The buffer outlives the call, so without this the cards of the previous layout would show
  // through. If "cardsmall" is absent the buffer stays empty, and the result still has its proper
  // size and count.
  CreateLevelPixmap->ClearPixels(0);
  if (small && small->image) {
    for (const auto& card : cards)
      ccDrawOnPixmap(small->image.get(), 0, *CreateLevelPixmap, Scaled(card->x), Scaled(card->y), 1.0f, 1.0f);
  }
  // The buffer is copied from its top left; a larger thumbnail is padded
  // with transparent pixels, a smaller one cut.
  auto image = ThumbnailImage(width, height);
  image->SetFramePixels(0, *CreateLevelPixmap);
  count = cards.Count();
  return image;
}

TThumbnailBox ThumbnailContentBox(const TImage& image) {
  // The box starts inside out, so the first visible pixel sets all four edges. If x1 is still -1
  // at the end, no pixel was visible.
  int x0 = image.Width(), y0 = image.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      // The top byte is the alpha, and even the faintest non-zero value counts as content.
      if ((image.ReadPixel(x, y) >> 24) == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  // Both edges are inclusive, hence the + 1: columns 3 to 10 are 8 pixels wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The tighter side decides: content of 200 x 90 in a room of 148 x 100 gives 148 / 200 = 0.74. An
// all-zero box skips both divisions and gives 1.
float ThumbnailFitScale(const TThumbnailBox& content, int w, int h) {
  float scale = 1;
  if (content.W > w) scale = std::min(scale, static_cast<float>(w) / static_cast<float>(content.W));
  if (content.H > h) scale = std::min(scale, static_cast<float>(h) / static_cast<float>(content.H));
  return scale;
}

std::shared_ptr<TImage> LevelPlaceholderImage() {
  // A faint card outline crossed out, the size of a one-card thumbnail.
  static const std::shared_ptr<TImage> placeholder = [] {
    constexpr int kW = 40, kH = 46;
    auto image = ThumbnailImage(kW, kH);
    TPixmap& px = image->Lock(0);
    const uint32_t fill = plat::ARGB(96, 40, 40, 40), edge = plat::ARGB(220, 200, 200, 200),
                   cross = plat::ARGB(230, 200, 60, 50);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool border = x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2;
        // A point is on the falling diagonal when x / kW equals y / kH; multiplying out avoids
        // fractions. The limit of 2 * kW is 80 while one step in x adds 46, so in row 23 columns
        // 19 to 21 are on the line.
        const int dx = x * kH, dy = y * kW;  // the two diagonals, in cross-multiplied form
        const bool onCross = std::abs(dx - dy) < 2 * kW || std::abs(dx - (kH - 1 - y) * kW) < 2 * kW;
        // The border wins over the cross, and the cross is kept to columns 5 to 34, which leaves a
        // gap of plain fill beside each side edge.
        px.WritePixel(x, y, border ? edge : onCross && x > 4 && x < kW - 5 ? cross : fill);
      }
    image->Unlock(0);
    return image;
  }();
  return placeholder;
}
