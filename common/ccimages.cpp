/*
 * Wraps the platform drawing layer in short sequences that set blend, colour, alpha or viewport,
 * draw, and then put a state back. That state is shared by whatever draws next, so
 * ccDrawImageLight, ccDimArea and ccCopyRect leave fixed defaults, not the caller's own settings.
 * The copies between images work on pixels instead: they lock both images, let ClipCopy cut the
 * rectangle, copy, and unlock both. ccDrawOnPixmap blends in memory and touches no drawing state.
 */
#include "common/ccimages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/canvas.h"
#include "common/testreport.h"
#include "common/errors.h"
#include "platform/gfx/collision.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/display.h"

int ShowErrors = 1;
int ccFlipSync = 1;

// --- Drawing on the screen ------------------------------------------------------

int ccDrawImage(const TImage& image, float x, float y) {
  // No colour, alpha or blend is set here, so the image comes out in the state the last caller
  // left.
  plat::DrawImage(image, x, y, 0);
  return 0;
}

// An image wider than the canvas gets a negative x, so its middle stays in view: 900 pixels wide
// gives (800 - 900) / 2 = -50.
int ccCentredX(const TImage& image) { return (kCanvasWidth - image.Width()) / 2; }
int ccCentredY(const TImage& image) { return (kCanvasHeight - image.Height()) / 2; }

int ccDrawImageCentred(const TImage& image) {
  return ccDrawImage(image, static_cast<float>(ccCentredX(image)), static_cast<float>(ccCentredY(image)));
}

int ccDrawImageLight(const TImage& image, float x, float y, float brightness, float red, float green, float blue,
                     int frame) {
  plat::SetBlend(plat::LIGHTBLEND);
  // The scale is applied before truncation and is not clamped: brightness 0.5 with red 1 gives
  // 127.5, passed on as 127.
  const float k = brightness * 255.0f;
  plat::SetColor(static_cast<int>(k * red), static_cast<int>(k * green), static_cast<int>(k * blue));
  plat::DrawImage(image, x, y, frame);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 255);
  return 0;
}

int ccDrawImageArea(const TImage& image, float x, float y, float sx, float sy, float width, float height,
                    int frame) {
  // The same width and height serve as target and source size, so the part is not stretched by
  // this call.
  plat::DrawSubImageRect(image, x, y, width, height, sx, sy, width, height, 0, 0, frame);
  return 0;
}

int ccDrawImageRect(const TImage& image, int x, int y, int sx, int sy, int width, int height) {
  // Builds and drops an image on every call; ccDrawImageArea shows a part without that cost. A
  // window outside the frame yields one transparent pixel, so drawing it shows nothing.
  std::unique_ptr<TImage> part = qmCopyImage(image, sx, sy, width, height);
  if (part) plat::DrawImage(*part, static_cast<float>(x), static_cast<float>(y), 0);
  return 0;
}

int ccCopyRect(const TImage& image, int x, int y, int width, int height, int frame) {
  plat::SetViewport(x, y, width, height);
  plat::DrawImage(image, static_cast<float>(x), static_cast<float>(y), frame);
  // Without this reset, later drawing would still be cut to the small rectangle. A viewport the
  // caller had set before is not brought back.
  plat::SetViewport(0, 0, kCanvasWidth, kCanvasHeight);
  return 0;
}

int ccClipImageToViewport(const TImage& image, float x, float y, float vx, float vy, float vw, float vh, int ox,
                          int oy) {
  const float iw = static_cast<float>(image.Width()), ih = static_cast<float>(image.Height());
  // The negated form also turns away a position that is not a number, since each comparison with
  // one is false.
  if (!(x + iw >= vx && x < vx + vw && y + ih >= vy && y < vy + vh)) return 0;
  // How far the image sticks out on each side, 0 where it does not. An image 100 wide at x 50 in a
  // viewport from 80 to 120 gives l = 30 and r = 150 - 120 = 30, leaving 40 pixels that start at
  // source column 30 and land at 80.
  const float l = std::max(vx - x, 0.0f);
  const float t = std::max(vy - y, 0.0f);
  const float r = std::max(x + iw - (vx + vw), 0.0f);
  const float b = std::max(y + ih - (vy + vh), 0.0f);
  // The offset is added after the cuts, so it moves the visible part without changing which part
  // is visible.
  return ccDrawImageArea(image, x + l + static_cast<float>(ox), y + t + static_cast<float>(oy), l, t, iw - l - r,
                         ih - t - b, 0);
}

int ccDrawRect(float x, float y, float width, float height) {
  plat::DrawRect(x, y, width, height);
  return 0;
}

// Must run before the shadow's Apply, which may change the colour; ccRectShadowEnd then hands the
// saved values back for the main rectangle.
void ccRectShadowBegin(int& r, int& g, int& b) { plat::GetColor(r, g, b); }

void ccRectShadowEnd(int r, int g, int b) {
  plat::SetAlpha(1.0f);
  plat::SetColor(r, g, b);
}

int ccDrawRectOutline(int x, int y, int width, int height) {
  const float x1 = static_cast<float>(x), y1 = static_cast<float>(y);
  // The far edges are inclusive, hence the - 1: x 10 with width 5 covers pixels 10 to 14.
  const float x2 = static_cast<float>(x + width - 1), y2 = static_cast<float>(y + height - 1);
  plat::DrawLine(x1, y1, x2, y1, false);
  plat::DrawLine(x2, y1, x2, y2, false);
  plat::DrawLine(x2, y2, x1, y2, false);
  plat::DrawLine(x1, y2, x1, y1, false);
  return 0;
}

int ccDimArea(float alpha, int x, int y, int width, int height) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(0, 0, 0);
  // Black at alpha 0.3 leaves 70 percent of the brightness beneath, so repeated calls over the
  // same area darken it further.
  plat::SetAlpha(alpha);
  plat::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                 static_cast<float>(height));
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  return 0;
}

int ccDimScreen(float alpha) { return ccDimArea(alpha, 0, 0, kCanvasWidth, kCanvasHeight); }

int ccRestoreSolidMode() {
  plat::SetBlend(plat::SOLIDBLEND);
  plat::SetAlpha(1.0f);
  plat::SetColor(255, 255, 255);
  return 0;
}

// --- Screen -------------------------------------------------------------------------

int ccClsNoFlip(int red, int green, int blue) {
  plat::SetClsColor(red, green, blue);
  plat::Cls();
  return 0;
}

int ccCls(int red, int green, int blue) {
  ccClsNoFlip(red, green, blue);
  return ccFlip();
}

int ccClsVSync(int red, int green, int blue) {
  ccClsNoFlip(red, green, blue);
  // Asks for the wait whatever ccFlipSync holds, unlike ccCls, which presents through ccFlip.
  plat::Present(true);
  TestReportFramePresented();
  return 0;
}

int ccFlip() {
  plat::Present(ccFlipSync == 1);
  TestReportFramePresented();
  return 0;
}

// Does nothing by itself; waiting for the blank is left to plat::Present.
int ccVWait() { return 0; }

// --- Images and pixmaps -----------------------------------------------------------

std::unique_ptr<TImage> ccCopyImage(const TImage& image) { return image.Clone(); }

std::unique_ptr<TImage> qmCopyImage(const TImage& image, int x, int y, int width, int height) {
  // A window reaching past the frame is cut to it; a window entirely outside
  // (or empty) still gives an image, of one transparent pixel.
  TPixmap whole = image.Frame(0).Copy();
  TPixmap part = whole.Window(x, y, width, height);
  if (part.Empty()) return plat::CreateImage(1, 1, 1, DEFAULT_IMAGE_FLAGS);
  return plat::LoadImageFromPixmap(part, DEFAULT_IMAGE_FLAGS);
}

namespace {

// Cuts the rectangle at both images' edges; false when nothing is to be
// copied. Start points left of or above an image copy nothing either.
bool ClipCopy(const TPixmap& s, int sx, int sy, int& w, int& h, const TPixmap& t, int tx, int ty) {
  // These start checks come first so that each subtraction below leaves at least 1.
  if (sx < 0 || sy < 0 || tx < 0 || ty < 0) return false;
  if (!(sx < s.Width() && sy < s.Height() && tx < t.Width() && ty < t.Height())) return false;
  // The cuts add up, as each works on the size the one before left. From column 50 of a 64 wide
  // source, a width of 30 shrinks to 14; at column 90 of a 100 wide target it shrinks again to 10.
  if (sx + w > s.Width()) w = s.Width() - sx;
  if (sy + h > s.Height()) h = s.Height() - sy;
  if (tx + w > t.Width()) w = t.Width() - tx;
  if (ty + h > t.Height()) h = t.Height() - ty;
  // A zero or negative size passes the cuts unchanged and is refused here.
  return w > 0 && h > 0;
}

}  // namespace

int ccCopyImageRect(TImage& source, int sx, int sy, int width, int height, TImage& target, int tx, int ty) {
  TPixmap& s = source.Lock(0);
  TPixmap& t = target.Lock(0);
  // ClipCopy has to run before the loop because it shortens width and height in place. Rows are
  // copied as raw bytes, so the formats must be equal and 4 bytes per pixel; otherwise nothing is
  // copied and the result is still 0.
  if (ClipCopy(s, sx, sy, width, height, t, tx, ty) && s.Format() == t.Format() && BytesPerPixel(s.Format()) == 4) {
    for (int i = 0; i < height; ++i)
      std::memmove(t.Row(ty + i) + static_cast<size_t>(tx) * 4, s.Row(sy + i) + static_cast<size_t>(sx) * 4,
                   static_cast<size_t>(width) * 4);
  }
  // Reached whether or not anything was copied, so each Lock above has its Unlock.
  target.Unlock(0);
  source.Unlock(0);
  return 0;
}

int ccCopyImageToImage(TImage& source, int sx, int sy, int width, int height, TImage& target, int tx, int ty,
                       int flip) {
  TPixmap& s = source.Lock(0);
  TPixmap& t = target.Lock(0);
  // A flip outside 0 to 3 copies nothing. Pixels pass through ReadPixel and WritePixel, so the two
  // formats are not compared here.
  if (flip >= 0 && flip <= 3 && ClipCopy(s, sx, sy, width, height, t, tx, ty)) {
    // Read everything first, so that a copy within one image sees the old pixels.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int i = 0; i < height; ++i)
      for (int j = 0; j < width; ++j) {
        // Bit 0 of flip mirrors columns and bit 1 rows, inside the rectangle as already cut. With
        // sx 10, width 4 and flip 1, j = 0 reads column 13 and j = 3 reads column 10.
        const int x = (flip & 1) ? sx + width - 1 - j : sx + j;
        const int y = (flip & 2) ? sy + height - 1 - i : sy + i;
        pixels[static_cast<size_t>(i) * width + j] = s.ReadPixel(x, y);
      }
    for (int i = 0; i < height; ++i)
      for (int j = 0; j < width; ++j) t.WritePixel(tx + j, ty + i, pixels[static_cast<size_t>(i) * width + j]);
  }
  target.Unlock(0);
  source.Unlock(0);
  return 0;
}

int ccCreateFrames(TImage& image) {
  plat::PrecacheImage(image);
  return 0;
}

int ccMidhandle(TImage& image, int flag) {
  if (flag != 0)
    image.MidHandle();
  else
    image.SetHandle(0, 0);
  return 0;
}

namespace {

// Float to integer by truncation, held inside the int range (a colour scale
// can make any size of value; converting one beyond the range is undefined).
int64_t Truncate(double v) {
  // Has to be tested first: clamping keeps a value that is not a number, and converting that is
  // undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

int ccDrawOnPixmap(const TImage* image, int frame, TPixmap& pixmap, int x, int y, float alpha, float colourScale) {
  // The code below uses the image at once, so it relies on ccFatalError not returning.
  if (!image) {
    ccFatalError("image doesnt exist");
  }
  const TPixmap& source = image->Frame(frame);
  for (int i = 0; i < source.Width(); ++i) {
    for (int j = 0; j < source.Height(); ++j) {
      const int px = x + i, py = y + j;
      // Parts that fall outside the pixmap are skipped pixel by pixel, so x and y may be negative.
      if (px < 0 || py < 0 || px >= pixmap.Width() || py >= pixmap.Height()) continue;
      const uint32_t s = source.ReadPixel(i, j);
      const uint32_t d = pixmap.ReadPixel(px, py);
      double dA = ARGB_Alpha(d);
      // The source pixel's own alpha is scaled by the parameter: 200 at alpha 0.5 gives 100.
      const double sA = ARGB_Alpha(s) * static_cast<double>(alpha);
      if (sA == 0) continue;
      if (sA == 255) dA = 0;  // an opaque source pixel replaces the target
      const int64_t a = Truncate(dA + sA);
      // A transparent target under a faint source (alpha below 1) sums to
      // an alpha of 0: nothing to divide by, and nothing would show.
      if (a == 0) continue;
      // The divisor is the uncapped sum; only the alpha written back is held to 255.
      const double A = static_cast<double>(a);
      // Over an empty target (dA 0) with sA 100, A is 100 and the channel is the source value
      // times colourScale, so the colour is kept and only the alpha is weaker.
      auto channel = [&](uint32_t sc, uint32_t dc) {
        return Truncate(sc * static_cast<double>(colourScale) * sA / A + (dA / A) * (dc * dA / A));
      };
      pixmap.WritePixel(px, py,
                        ARGB_Color(std::min<int64_t>(a, 255), channel(ARGB_Red(s), ARGB_Red(d)),
                                   channel(ARGB_Green(s), ARGB_Green(d)), channel(ARGB_Blue(s), ARGB_Blue(d))));
    }
  }
  return 0;
}

// --- Other helpers ------------------------------------------------------------------

int32_t ccCalcAnimFrame(float counter, int32_t length, int32_t frames, int32_t flag) {
  if (frames <= 0) return 0;
  if (length <= 0) return frames - 1;
  // (length - counter) x frames / length rather than (1 - p) x frames: the
  // same value, but exact where a counter of whole ticks meets a frame edge.
  const double c = counter;
  // With flag 0 a counter falling from length to 0 plays the strip forwards: length 30, 5 frames
  // and counter 6 give 24 x 5 / 30 = 4.
  const double v = std::floor((flag != 0 ? c : length - c) * frames / length);
  if (std::isnan(v) || v < 0) return 0;
  // The end of the run lands exactly on frames: counter 0 in that example gives 5, held to 4.
  // Comparing before the cast keeps huge values out of it.
  if (v >= frames) return frames - 1;
  return static_cast<int32_t>(v);
}

int ccImageRectCollide(const TImage& image, int x, int y, int frame, int rx, int ry, int rw, int rh) {
  plat::ResetCollisions(0);
  // The image tests against no layer and writes layer 1; the rectangle then tests layer 1 and
  // writes none. Swapping the two calls would leave nothing to hit.
  plat::CollideImage(image, x, y, frame, 0, 1u, &image);
  return plat::CollideRect(rx, ry, rw, rh, 1u, 0).empty() ? 0 : 1;
}

int ccPrintGraphicsModes() {
  const auto modes = plat::GraphicsModes();
  for (size_t i = 0; i < modes.size(); ++i) {
    const auto& m = modes[i];
    std::printf("%zu Width: %d Height: %d Depth: %d Hertz: %d\n", i, m.Width, m.Height, m.Depth, m.Hz);
  }
  return 0;
}

int ccFindScreenRes(int width, int height, int depth, int rate) {
  for (const auto& m : plat::GraphicsModes())
    if (m.Width == width && m.Height == height && m.Depth == depth && m.Hz == rate) return 1;
  return 0;
}
