// The drawing calls: each turns the current state into quads for the
// renderer, or into one record when a recorder is set.
#include "platform/gfx/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/recorder.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/state.h"
#include "platform/io/clock.h"
#include "platform/window/display.h"

namespace plat {
namespace {

using detail::State;

// Returns true when a recorder took the call, and the caller must then draw nothing. The caller
// fills in what belongs to the operation; the state fields are overwritten here with the values
// current at the time of the call.
bool Record(TDrawOp op, TDrawRecord rec = {}) {
  TDrawRecorder* recorder = detail::Recorder();
  if (!recorder) return false;
  const auto& s = State();
  rec.Op = op;
  rec.Font = s.Font;
  rec.R = s.R, rec.G = s.G, rec.B = s.B;
  rec.Alpha = s.Alpha;
  rec.Blend = s.Blend;
  rec.ScaleX = s.ScaleX, rec.ScaleY = s.ScaleY, rec.Rotation = s.Rotation;
  rec.OriginX = s.OriginX, rec.OriginY = s.OriginY;
  recorder->Records.push_back(std::move(rec));
  return true;
}

TDrawRecord At(float x, float y, float w = 0, float h = 0, const TImage* image = nullptr, int frame = 0) {
  TDrawRecord rec;
  rec.X = x, rec.Y = y, rec.W = w, rec.H = h, rec.Image = image, rec.Frame = frame;
  return rec;
}

// A local rectangle (lx0, ly0)-(lx1, ly1) placed at (x, y) through the current matrix.
void Corners(float x, float y, float lx0, float ly0, float lx1, float ly1, float px[4], float py[4]) {
  const auto& s = State();
  // Corners run from top left to top right, bottom right and bottom left. The u and v arrays of
  // the callers use the same order, so changing one would twist the picture.
  const float lx[4] = {lx0, lx1, lx1, lx0}, ly[4] = {ly0, ly0, ly1, ly1};
  for (int k = 0; k < 4; ++k) {
    // The origin is added after the matrix, so scale and rotation do not affect it. With x 100,
    // origin 10, lx -8 and Ix 2 the result is 100 + 10 - 16 = 94.
    px[k] = x + s.OriginX + lx[k] * s.Ix + ly[k] * s.Iy;
    py[k] = y + s.OriginY + lx[k] * s.Jx + ly[k] * s.Jy;
  }
}

// A null image stands for no texture, so the texture coordinates are just zeros.
void PlainQuad(const float px[4], const float py[4]) {
  const float zero[4] = {0, 0, 0, 0};
  detail::RenderQuad(nullptr, 0, px, py, zero, zero);
}

const TImageFont& CurrentFont() { return State().Font ? *State().Font : DefaultImageFont(); }

}  // namespace

void Cls() {
  if (Record(TDrawOp::Cls)) return;
  detail::RenderClear();
}

void Plot(float x, float y) {
  if (Record(TDrawOp::Plot, At(x, y))) return;
  const auto& s = State();
  // Floor, not a cast, so that negative positions also go to the pixel holding them: 3.7 gives 3
  // and -0.2 gives -1. Scale, rotation and handle play no part in a point.
  float x0 = std::floor(x + s.OriginX), y0 = std::floor(y + s.OriginY);
  const float px[4] = {x0, x0 + 1, x0 + 1, x0}, py[4] = {y0, y0, y0 + 1, y0 + 1};
  PlainQuad(px, py);
}

void DrawRect(float x, float y, float width, float height) {
  if (Record(TDrawOp::Rect, At(x, y, width, height))) return;
  const auto& s = State();
  float px[4], py[4];
  // The handle is taken off before the matrix is applied, so the rectangle turns and scales about
  // its handle, which lands on (x, y).
  Corners(x, y, -s.HandleX, -s.HandleY, width - s.HandleX, height - s.HandleY, px, py);
  PlainQuad(px, py);
}

void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
  TDrawRecord rec;
  rec.X = x1, rec.Y = y1, rec.W = x2, rec.H = y2, rec.LastPixel = lastPixel;
  if (Record(TDrawOp::Line, rec)) return;
  const auto& s = State();
  // A one-pixel-wide quad through the pixel centres, reaching half a pixel
  // beyond the first point and half a pixel short of or beyond the last.
  float ax = x1 + s.OriginX + 0.5f, ay = y1 + s.OriginY + 0.5f;
  float bx = x2 + s.OriginX + 0.5f, by = y2 + s.OriginY + 0.5f;
  float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
  // Both ends coincide, so there is no direction to divide by. What remains is a single pixel, or
  // nothing when the last pixel is not wanted.
  if (len < 1e-6f) {
    if (lastPixel) Plot(x1, y1);
    return;
  }
  float ux = dx / len, uy = dy / len;
  // Along an axis the quad spans whole pixels; diagonals use the longer axis.
  float step = std::max(std::fabs(ux), std::fabs(uy));
  // Half a pixel along the longer axis. From (0, 0) to (10, 0) the centres are 0.5 and 10.5 and
  // ext is 0.5, so the quad runs from 0 to 11 with the last pixel and to 10 without it, over the
  // row from 0 to 1.
  float ext = 0.5f / step;
  float sx = ax - ux * ext, sy = ay - uy * ext;
  float e = lastPixel ? ext : -ext;
  float ex = bx + ux * e, ey = by + uy * e;
  float nx = -uy * 0.5f / step, ny = ux * 0.5f / step;
  const float px[4] = {sx + nx, ex + nx, ex - nx, sx - nx}, py[4] = {sy + ny, ey + ny, ey - ny, sy - ny};
  PlainQuad(px, py);
}

// Draws a fan of triangles around the centre. Centre and rim points pass through the same matrix,
// so a rotated or unevenly scaled oval stays closed.
void DrawOval(float x, float y, float width, float height) {
  if (Record(TDrawOp::Oval, At(x, y, width, height))) return;
  const auto& s = State();
  float rx = width / 2, ry = height / 2;
  float cxl = rx - s.HandleX, cyl = ry - s.HandleY;
  // More segments for larger ovals: radii of 50 and 50 give 75, radii of 4 and 4 would give 6 and
  // are raised to 12. The current scale is not counted, and fabs copes with negative sizes.
  int segments = std::clamp(static_cast<int>((std::fabs(rx) + std::fabs(ry)) * 0.75f), 12, 128);
  auto at = [&](int k, float& ox, float& oy) {
    double a = 2 * 3.14159265358979 * k / segments;
    float lx = cxl + rx * static_cast<float>(std::cos(a)), ly = cyl + ry * static_cast<float>(std::sin(a));
    ox = x + s.OriginX + lx * s.Ix + ly * s.Iy;
    oy = y + s.OriginY + lx * s.Jx + ly * s.Jy;
  };
  float cx = x + s.OriginX + cxl * s.Ix + cyl * s.Iy, cy = y + s.OriginY + cxl * s.Jx + cyl * s.Jy;
  for (int k = 0; k < segments; ++k) {
    float tx[3], ty[3];
    tx[0] = cx, ty[0] = cy;
    at(k, tx[1], ty[1]);
    // For the last k this is a full turn, which brings the rim back to its first point and closes
    // the oval.
    at(k + 1, tx[2], ty[2]);
    detail::RenderTriangle(tx, ty);
  }
}

// The handle comes from the arguments, in units of the drawn size and not of the source part;
// neither the image's handle nor that of the state is used.
void DrawSubImageRect(const TImage& image, float x, float y, float width, float height, float sx, float sy,
                      float sw, float sh, float hx, float hy, int frame) {
  TDrawRecord rec;
  rec.X = x, rec.Y = y, rec.W = width, rec.H = height;
  rec.SX = sx, rec.SY = sy, rec.SW = sw, rec.SH = sh, rec.HX = hx, rec.HY = hy;
  rec.Image = &image, rec.Frame = frame;
  if (Record(TDrawOp::SubImageRect, rec)) return;
  float px[4], py[4];
  Corners(x, y, -hx, -hy, width - hx, height - hy, px, py);
  const float u[4] = {sx, sx + sw, sx + sw, sx}, v[4] = {sy, sy, sy + sh, sy + sh};
  detail::RenderQuad(&image, frame, px, py, u, v);
}

void DrawImage(const TImage& image, float x, float y, int frame) {
  if (Record(TDrawOp::Image, At(x, y, 0, 0, &image, frame))) return;
  float px[4], py[4];
  float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
  Corners(x, y, -image.HandleX(), -image.HandleY(), w - image.HandleX(), h - image.HandleY(), px, py);
  // Texture coordinates are given in image pixels, from 0 to the full width and height, not from 0
  // to 1.
  const float u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
  detail::RenderQuad(&image, frame, px, py, u, v);
}

void DrawImageRect(const TImage& image, float x, float y, float width, float height, int frame) {
  if (Record(TDrawOp::ImageRect, At(x, y, width, height, &image, frame))) return;
  // The image's handle is stretched with the picture. An image 64 wide with handle 32, drawn 128
  // wide, has fx 2 and spans -64 to 64 around x.
  float fx = width / image.Width(), fy = height / image.Height();
  float px[4], py[4];
  Corners(x, y, -image.HandleX() * fx, -image.HandleY() * fy, width - image.HandleX() * fx,
          height - image.HandleY() * fy, px, py);
  float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
  const float u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
  detail::RenderQuad(&image, frame, px, py, u, v);
}

void DrawText(const std::string& text, float x, float y) {
  // Asked before the record is built, so the text is copied only when someone records it.
  if (detail::Recorder()) {
    TDrawRecord rec = At(x, y);
    rec.Text = text;
    Record(TDrawOp::Text, std::move(rec));
    return;
  }
  const auto& s = State();
  const TImageFont& font = CurrentFont();
  // The pen starts at (x, y) less the handle, taken through the matrix. Glyph corners are then
  // added to the pen directly, so the origin and handle are counted once.
  float penX = x + s.OriginX - s.HandleX * s.Ix - s.HandleY * s.Iy;
  float penY = y + s.OriginY - s.HandleX * s.Jx - s.HandleY * s.Jy;
  for (size_t pos = 0; pos < text.size();) {
    // The loop has no step of its own: NextCodePoint moves pos on and has to do so for every
    // input, or the loop would not end.
    const TImageFontGlyph* g = font.GlyphFor(NextCodePoint(text, pos));
    // A character the font lacks is left out and takes no room.
    if (!g) continue;
    if (const TImage* img = g->Image()) {
      float gx = static_cast<float>(g->OffsetX), gy = static_cast<float>(g->OffsetY);
      float w = static_cast<float>(img->Width()), h = static_cast<float>(img->Height());
      const float lx[4] = {gx, gx + w, gx + w, gx}, ly[4] = {gy, gy, gy + h, gy + h};
      float px[4], py[4];
      for (int k = 0; k < 4; ++k) {
        px[k] = penX + lx[k] * s.Ix + ly[k] * s.Iy;
        py[k] = penY + lx[k] * s.Jx + ly[k] * s.Jy;
      }
      const float u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
      detail::RenderQuad(img, 0, px, py, u, v);
    }
    // The pen moves along the matrix's x axis, so turned text follows its slanted baseline. An
    // advance of 7 at scale 2 without rotation moves it 14 pixels. This also runs for glyphs
    // without an image.
    penX += g->Advance * s.Ix;
    penY += g->Advance * s.Jx;
  }
}

void FlushDrawing() {
  if (detail::Recorder()) return;
  detail::RenderFlush();
}

void Present(bool sync, int restMs) {
  TDrawRecord rec;
  rec.Sync = sync;
  // While recording, nothing is flipped, but the rest is still taken.
  if (Record(TDrawOp::Present, rec)) {
    if (restMs > 0) Delay(restMs);
    return;
  }
  detail::TFrameChange change;
  if (!detail::RenderEndFrame(&change)) {
    SkipFlip(sync, restMs);
    // SkipFlip was already given the rest, so it is cleared here to keep the Delay below from
    // adding it a second time.
    restMs = 0;
  } else if (change.Partial) {
    FlipChanged(sync, change.Parts);
  } else {
    Flip(sync);
  }
  if (restMs > 0) Delay(restMs);
}

void DrawWholeNextFrame() {
  if (!detail::Recorder()) detail::RenderWholeNextFrame();
}

void PrecacheImage(const TImage& image) {
  if (detail::Recorder()) return;
  detail::RenderPrecache(image);
}

// Reads an area of the image's own size into the given frame. While recording, only the request is
// noted and the image's pixels stay as they were.
void GrabImage(TImage& image, int x, int y, int frame) {
  TDrawRecord rec;
  rec.X = static_cast<float>(x), rec.Y = static_cast<float>(y), rec.Image = &image, rec.Frame = frame;
  if (Record(TDrawOp::Grab, rec)) return;
  auto pixels = detail::RenderGrab(x, y, image.Width(), image.Height());
  image.SetFramePixels(frame, *pixels);
}

std::unique_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) {
  if (detail::Recorder()) {
    Record(TDrawOp::Grab, At(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                             static_cast<float>(height)));
    return std::make_unique<TPixmap>(std::max(width, 1), std::max(height, 1));
  }
  return detail::RenderGrab(x, y, width, height);
}

std::unique_ptr<TPixmap> DrawOffscreen(int width, int height, const std::function<void()>& draw) {
  width = std::max(width, 1), height = std::max(height, 1);
  auto pixels = std::make_unique<TPixmap>(width, height, PF_RGBA8888);
  // Puts the viewport back and leaves the target however `draw` ends.
  struct TScope {
    int X, Y, W, H;
    bool Target = false;
    TPixmap* Out = nullptr;
    ~TScope() {
      // Runs before the viewport is put back, so the restored viewport applies once the target has
      // been left. Out is still null if draw threw.
      if (Target) detail::RenderEndTarget(Out);
      SetViewport(X, Y, W, H);
    }
  } scope{};
  // Must come before the first return, because the destructor writes these four values back on
  // every way out.
  GetViewport(scope.X, scope.Y, scope.W, scope.H);
  const bool recording = detail::Recorder() != nullptr;
  scope.Target = !recording && detail::RenderBeginTarget(width, height);
  // Without a target draw is not run at all, and the fresh pixmap is returned. While recording
  // draw does run, so that its calls reach the recorder.
  if (!recording && !scope.Target) return pixels;
  SetViewport(0, 0, width, height);
  draw();
  // The target is ended with this pointer only when scope is destroyed, after the return value has
  // been made. That works because moving the unique_ptr leaves the pixmap itself where it is.
  scope.Out = pixels.get();
  return pixels;
}

}  // namespace plat
