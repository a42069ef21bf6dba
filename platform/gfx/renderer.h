#pragma once
// Internal: the OpenGL back end. Collects triangles into one vertex array and
// draws them with as few calls as the state allows: a draw call is issued only
// when the texture page, the blend mode or the clip rectangle changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/display.h"

class TImage;
class TPixmap;

namespace plat::detail {

// One textured quad: corners in canvas pixels (clockwise from top left) and
// the matching source corners in frame pixels. image == nullptr: plain colour.
void RenderQuad(const TImage* image, int frame, const float x[4], const float y[4], const float u[4],
                const float v[4]);
// A plain-colour triangle.
void RenderTriangle(const float x[3], const float y[3]);
void RenderFlush();
// What a frame drawn into the window changed: the whole window, or (Partial)
// only the canvas rectangles Parts.
struct TFrameChange {
  bool Partial = false;
  std::vector<TCanvasRect> Parts;
};
// Ends the window's frame: draws it and returns true, or returns false
// without drawing when it draws exactly what the frame on the screen drew
// (nothing was grabbed, uploaded or drawn off-screen meanwhile and the window
// was not resized or uncovered). `change` gets what the frame drew.
bool RenderEndFrame(TFrameChange* change = nullptr);
// The next frame is drawn whole, whatever it shares with the one shown.
void RenderWholeNextFrame();
// Uploads every frame now (when a context is current).
void RenderPrecache(const TImage& image);
void RenderClear();
std::unique_ptr<TPixmap> RenderGrab(int x, int y, int width, int height);
// Off-screen drawing: Begin sends what is batched, then makes a new target of
// width x height pixels, cleared to transparent black, where every later
// quad, clear and grab goes (false, and nothing changes, without a GL
// context or when the driver refuses the target). End sends what is batched,
// reads the target into `pixels` (when given; at least width x height), drops
// it and goes back to the previous target or the window. Targets nest.
bool RenderBeginTarget(int width, int height);
void RenderEndTarget(TPixmap* pixels);

}  // namespace plat::detail
