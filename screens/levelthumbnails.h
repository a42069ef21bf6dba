#pragma once
// Thumbnails of card layouts for the level chooser: every card face down
// with back design 3, shrunk to 0.24, rotated as in the layout, on a
// transparent background. The picture is trunc(0.24 x (largest x + 96)) by
// trunc(0.24 x (largest y + 96)) pixels (the largest card centres, never
// below 0), at most the 800 x 600 screen, with its handle at the top left;
// cards left of or above the origin are cut at the edge.
//
// The makers have the chooser's signature (layout path, card count out, list
// index; the index plays no part).
#include <memory>
#include <string>

class TCardList;
class TImage;
class TPixmap;

inline constexpr float ThumbnailScale = 0.24f;
inline constexpr int ThumbnailMargin = 96;  // layout pixels past the largest card centre
inline constexpr int MaxThumbnailWidth = 800, MaxThumbnailHeight = 600;

// The picture's size for the cards of a pile.
void LevelThumbnailSize(const TCardList& cards, int& width, int& height);
// Draws the pile's thumbnail into an off-screen picture of that size.
std::shared_ptr<TImage> DrawLevelThumbnail(const TCardList& cards);

// A shipped (standard) layout: one that cannot be read ends the program, as
// any damaged shipped data does.
std::shared_ptr<TImage> MatchingTripeaksCreateLevelImage(const std::string& path, int& count, int listIndex);
// A player's own layout: null (and a count of 0) when it cannot be opened,
// so that the chooser shows a placeholder and the game goes on.
std::shared_ptr<TImage> MatchingTripeaksCreateCustomLevelImage(const std::string& path, int& count, int listIndex);

// The pixel-buffer maker (unused by the game): every card unrotated as the
// picture "cardsmall", painted into a 206 x 118 buffer made once, which is
// then copied into the thumbnail, cut or padded to the thumbnail's size.
std::shared_ptr<TImage> MatchingTripeaksCreateLevelImageLinux(const std::string& path, int& count, int listIndex);
// The buffer of the pixel-buffer maker; null until its first run.
extern std::unique_ptr<TPixmap> CreateLevelPixmap;

// The part of a thumbnail that holds cards: the smallest rectangle around its
// pixels that are not transparent (all zero for a picture without any).
struct TThumbnailBox {
  int X = 0, Y = 0, W = 0, H = 0;
};
TThumbnailBox ThumbnailContentBox(const TImage& image);
// The scale that fits a box of content into room w x h: at most 1, so small
// layouts keep the thumbnails' own scale and larger ones shrink to fit.
float ThumbnailFitScale(const TThumbnailBox& content, int w, int h);

// The picture shown for a layout that cannot be opened (one, shared).
std::shared_ptr<TImage> LevelPlaceholderImage();
