#pragma once
// Image, screen and pixmap helpers over the 2D drawing layer: shadowed
// images and rectangles, additive light, dimming, clipping to a rectangle,
// clearing and presenting the screen, pixel copies between images,
// compositing into a pixmap, ARGB packing, animation frames, a pixel-exact
// rectangle test and display-mode queries. (The image loaders ccLoadBitmap
// and ccLoadAnimBitmap are in errors.h; the blocking screen fade and the
// image-bank filing need the graphics folder and live in the core.)
#include <cstddef>
#include <cstdint>
#include <memory>

class TImage;
class TPixmap;

// 1: a name missing from an image or sound bank stops the program (always so
// in this game).
extern int ShowErrors;

// The sync value of every presented frame: 1 waits for the vertical blank,
// 0 does not (the fast debug mode also cycles it through -1, which does not
// wait either). The game object sets it from its "VSYNC" setting.
extern int ccFlipSync;

// --- Drawing on the screen ------------------------------------------------------
// Frame 0 at (x, y). With a shadow (anything with X, Y, Apply and Restore,
// such as the graphics folder's TShadow) a black copy at the shadow's alpha
// goes first at the offset, and the image follows in white at alpha 1.
int ccDrawImage(const TImage& image, float x, float y);
template <class Shadow>
int ccDrawImage(const TImage& image, float x, float y, const Shadow* shadow) {
  if (shadow) {
    shadow->Apply();
    ccDrawImage(image, x + shadow->X, y + shadow->Y);
    shadow->Restore();
  }
  return ccDrawImage(image, x, y);
}
inline int ccDrawImage(const TImage& image, float x, float y, std::nullptr_t) { return ccDrawImage(image, x, y); }
// ccDrawImage centred on the screen (integer divisions).
template <class Shadow>
int ccDrawImageCentred(const TImage& image, const Shadow* shadow);
int ccDrawImageCentred(const TImage& image);
// The frame drawn additively in brightness x 255 x (red, green, blue); leaves
// alpha blending and white.
int ccDrawImageLight(const TImage& image, float x, float y, float brightness, float red, float green, float blue,
                     int frame);
// The width x height part of a frame starting at (sx, sy), its top-left
// corner at (x, y) whatever the image's handle.
int ccDrawImageArea(const TImage& image, float x, float y, float sx, float sy, float width, float height,
                    int frame);
// A new image from part of frame 0, drawn at (x, y) and dropped.
int ccDrawImageRect(const TImage& image, int x, int y, int sx, int sy, int width, int height);
// The frame at (x, y) seen only through the rectangle; the viewport is the
// whole screen afterwards.
int ccCopyRect(const TImage& image, int x, int y, int width, int height, int frame);
// The part of frame 0 placed at (x, y) inside the viewport rectangle, moved by (ox, oy).
int ccClipImageToViewport(const TImage& image, float x, float y, float vx, float vy, float vw, float vh, int ox,
                          int oy);
// A filled rectangle in the current colour, after its shadow; the caller's
// colour is kept, alpha is 1 after a shadow pass.
int ccDrawRect(float x, float y, float width, float height);
template <class Shadow>
int ccDrawRect(float x, float y, float width, float height, const Shadow* shadow);
inline int ccDrawRect(float x, float y, float width, float height, std::nullptr_t) {
  return ccDrawRect(x, y, width, height);
}
// A one-pixel outline of pixels x .. x + width - 1, y .. y + height - 1.
int ccDrawRectOutline(int x, int y, int width, int height);
// Black at alpha over the screen or the rectangle; leaves alpha blending, white, alpha 1.
int ccDimScreen(float alpha);
int ccDimArea(float alpha, int x, int y, int width, int height);
// Solid blending, alpha 1, white.
int ccRestoreSolidMode();

// --- Screen -------------------------------------------------------------------------
int ccCls(int red, int green, int blue);
int ccClsNoFlip(int red, int green, int blue);
int ccClsVSync(int red, int green, int blue);
// Presents the back buffer with ccFlipSync.
int ccFlip();
int ccVWait();

// --- Images and pixmaps -----------------------------------------------------------
std::unique_ptr<TImage> ccCopyImage(const TImage& image);
// A new image from the width x height window of frame 0 at (x, y).
std::unique_ptr<TImage> qmCopyImage(const TImage& image, int x, int y, int width, int height);
// Raw rows of frame 0 into frame 0 of the target; the rectangle is cut at
// the edges of both; nothing is copied when a start point lies outside.
int ccCopyImageRect(TImage& source, int sx, int sy, int width, int height, TImage& target, int tx, int ty);
// Pixel by pixel; flip 0 plain, 1 mirrored left to right, 2 top to bottom, 3 both.
int ccCopyImageToImage(TImage& source, int sx, int sy, int width, int height, TImage& target, int tx, int ty,
                       int flip);
// Builds every frame's texture now instead of at its first drawing.
int ccCreateFrames(TImage& image);
int ccMidhandle(TImage& image, int flag);
// Blends the frame into the pixmap at (x, y); a null image is fatal ("image
// doesnt exist").
int ccDrawOnPixmap(const TImage* image, int frame, TPixmap& pixmap, int x, int y, float alpha, float colourScale);

inline uint32_t ARGB_Alpha(uint32_t p) { return (p >> 24) & 255u; }
inline uint32_t ARGB_Red(uint32_t p) { return (p >> 16) & 255u; }
inline uint32_t ARGB_Green(uint32_t p) { return (p >> 8) & 255u; }
inline uint32_t ARGB_Blue(uint32_t p) { return p & 255u; }
// A plain sum without masking: a channel above 255 carries into the next.
inline uint32_t ARGB_Color(int64_t a, int64_t r, int64_t g, int64_t b) {
  return static_cast<uint32_t>(static_cast<uint64_t>(a) * 16777216u + static_cast<uint64_t>(r) * 65536u +
                               static_cast<uint64_t>(g) * 256u + static_cast<uint64_t>(b));
}

// --- Other helpers ------------------------------------------------------------------
// The frame of a strip of `frames` for a counter running over `length` ticks:
// floor(p x frames) with flag set, floor((1 - p) x frames) without, p =
// counter / length, held to 0 .. frames - 1. A length of 0 or less counts as
// a finished run (the last frame); a value that is not a number gives 0.
int32_t ccCalcAnimFrame(float counter, int32_t length, int32_t frames, int32_t flag);
// 1 when the frame drawn at (x, y) with the current transform touches the
// rectangle pixel-exactly. Clears every collision layer and leaves the image
// in layer 1.
int ccImageRectCollide(const TImage& image, int x, int y, int frame, int rx, int ry, int rw, int rh);
int ccPrintGraphicsModes();
int ccFindScreenRes(int width, int height, int depth, int rate);

// --- Template bodies ------------------------------------------------------------------
int ccCentredX(const TImage& image);
int ccCentredY(const TImage& image);

template <class Shadow>
int ccDrawImageCentred(const TImage& image, const Shadow* shadow) {
  return ccDrawImage(image, static_cast<float>(ccCentredX(image)), static_cast<float>(ccCentredY(image)), shadow);
}

void ccRectShadowBegin(int& r, int& g, int& b);
void ccRectShadowEnd(int r, int g, int b);

template <class Shadow>
int ccDrawRect(float x, float y, float width, float height, const Shadow* shadow) {
  if (shadow) {
    int r = 255, g = 255, b = 255;
    ccRectShadowBegin(r, g, b);
    shadow->Apply();
    ccDrawRect(x + shadow->X, y + shadow->Y, width, height);
    ccRectShadowEnd(r, g, b);
  }
  return ccDrawRect(x, y, width, height);
}
