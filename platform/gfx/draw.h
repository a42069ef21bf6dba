#pragma once
// The 2D drawing layer: a drawing state that can be set and read back, and the
// drawing calls that use it. Coordinates are logical pixels of the 800 x 600
// canvas, origin top left, y down; rotation is in degrees, clockwise on screen.
//
// Drawing is batched: calls collect quads, and the renderer sends them to
// OpenGL only when the texture, blend mode or viewport changes, or when the
// frame is presented or read back. With a recorder set (recorder.h) the calls
// are recorded instead and no display is needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/imagefont.h"
#include "platform/gfx/pixmap.h"

namespace plat {

enum TBlendMode : int { SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

// ---- State ----
void SetColor(int r, int g, int b);  // each held to 0-255
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);  // held to 0-1
float GetAlpha();
void SetBlend(int mode);  // unknown values are ignored
int GetBlend();
void SetScale(float x, float y);
void GetScale(float& x, float& y);
void SetRotation(float degrees);
float GetRotation();
// Scale and rotation as the 2 x 2 matrix that maps a local offset (lx, ly) to
// the screen offset (lx * ix + ly * iy, lx * jx + ly * jy).
void GetTransform(float& ix, float& iy, float& jx, float& jy);
// The drawing handle of text, rectangles and ovals: the local point placed at
// the drawing position. GetHandle reads back the pen offset it causes, which
// is minus the handle (the pen starts at position + M * offset).
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
// Added to every drawing position.
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
// The font of DrawText, TextWidth and TextHeight; nullptr selects the built-in default.
void SetImageFont(const TImageFont* font);
const TImageFont* GetImageFont();
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
// Drawing is clipped to this rectangle of the canvas.
void SetViewport(int x, int y, int width, int height);
void GetViewport(int& x, int& y, int& width, int& height);
// Back to the start state: white, alpha 1, solid, no scale or rotation,
// handle and origin 0, default font, black clear colour, the whole canvas.
void ResetDrawState();

// ---- Drawing ----
void Cls();  // fills the viewport with the clear colour
void Plot(float x, float y);
void DrawRect(float x, float y, float width, float height);
// A one-pixel line; without its last pixel the end point itself stays untouched.
void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true);
void DrawOval(float x, float y, float width, float height);
// A frame about the image's handle with the current state.
void DrawImage(const TImage& image, float x, float y, int frame = 0);
// The whole frame stretched to width x height (the handle is scaled with it).
void DrawImageRect(const TImage& image, float x, float y, float width, float height, int frame = 0);
// The source rectangle (sx, sy, sw, sh) of a frame drawn at width x height,
// placed by the handle (hx, hy) given in destination pixels.
void DrawSubImageRect(const TImage& image, float x, float y, float width, float height, float sx, float sy,
                      float sw, float sh, float hx = 0, float hy = 0, int frame = 0);
// Text (UTF-8) with the current image font; (x, y) is the top left of the line.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);   // whole pixels at scale 1
int TextHeight(const std::string& text = "");  // the font's line height whatever the text

// ---- Frames ----
// Sends the batched drawing to OpenGL.
void FlushDrawing();
// Flushes, then shows the back buffer (plat::Flip), then sleeps restMs
// milliseconds. A frame that draws what the one on the screen drew is not
// shown again: its wait for the display's refresh and the sleep are one.
void Present(bool sync, int restMs = 0);
// The next frame presented is drawn whole, even where it draws what the
// frame on the screen drew (for a check of the frames drawn only where they
// changed, or after something wrote into the window behind the drawing layer).
void DrawWholeNextFrame();
// Builds the textures of every frame now instead of at the first draw
// (nothing without a display; images drawn later still upload themselves).
void PrecacheImage(const TImage& image);
// Copies the canvas rectangle at (x, y) of the image's size into a frame.
void GrabImage(TImage& image, int x, int y, int frame = 0);
// The canvas rectangle as an RGBA pixmap (transparent black without a display).
std::unique_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height);

// ---- Off-screen drawing ----
// Runs `draw` with every drawing call going into a picture of its own,
// width x height pixels (at least 1 x 1), instead of the canvas: it starts
// transparent, its top-left pixel is the drawing position (0, 0), and the
// viewport is the whole picture while `draw` runs (then set back; the rest of
// the drawing state is the caller's). Returns the picture with its alpha and
// plain (not alpha-multiplied) colours. The canvas is not touched, and the
// window's size plays no part. With a recorder set the calls are recorded and
// the picture stays transparent; without a display `draw` is not run and the
// picture is transparent.
std::unique_ptr<TPixmap> DrawOffscreen(int width, int height, const std::function<void()>& draw);

// Renderer figures, counted since the last reset.
struct TDrawStats {
  int DrawCalls = 0;      // glDrawArrays calls
  int Quads = 0;          // quads (and quad-equivalents) submitted
  int TextureBinds = 0;   // texture changes
  int BlendChanges = 0;   // blend state changes
  int Uploads = 0;        // frames uploaded to textures
  int SkippedPresents = 0;  // presents left out: the frame was the one on the screen
  int PartialFrames = 0;    // frames drawn only where they differ from the one on the screen
  long PartialPixels = 0;   // canvas pixels those frames drew (each part once)
};
TDrawStats GetDrawStats();
void ResetDrawStats();

}  // namespace plat
