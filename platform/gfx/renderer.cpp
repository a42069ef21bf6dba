#include "platform/gfx/renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/state.h"
#include "platform/window/display.h"

namespace plat {
namespace detail {
namespace {

struct TVertex {
  float X, Y, U, V;
  uint8_t R, G, B, A;
};

struct TClip {
  int X, Y, W, H;
  bool operator==(const TClip&) const = default;
};

// The window's drawing of one frame, held back until it is presented: a frame
// that draws exactly what the one on the screen drew is not drawn again.
struct TFrameLog {
  struct TCommand {
    bool Clear = false;
    TClip Clip{};
    int Blend = SOLIDBLEND, Page = -1;
    uint8_t ClsR = 0, ClsG = 0, ClsB = 0;
    bool Bars = false;  // a clear of the whole canvas that blacks the letterbox bars first
    bool Whole = false, Plain = false, Opaque = false;  // see TRenderer::BatchWhole
    size_t First = 0, Count = 0;
    bool operator==(const TCommand&) const = default;
  };
  std::vector<TCommand> Commands;
  std::vector<TVertex> Vertices;
  // For each triangle (three vertices), the canvas pixels it may change
  // (see TriangleReach): no more than its box, and only where its frame's
  // texels are not wholly transparent.
  std::vector<TClip> Reach;

  void Reset() {
    Commands.clear();
    Vertices.clear();
    Reach.clear();
  }
  bool operator==(const TFrameLog& o) const {
    return Commands == o.Commands && Vertices.size() == o.Vertices.size() &&
           (Vertices.empty() || std::memcmp(Vertices.data(), o.Vertices.data(), Vertices.size() * sizeof(TVertex)) == 0);
  }
};

// A primitive of a frame (see Damage): a clear or one triangle of its command.
struct TPrimitive {
  uint32_t Command = 0;
  uint32_t First = 0;  // its first vertex
  uint64_t Hash = 0;
};

struct TRenderer {
  unsigned Context = 0;  // the GL context our objects belong to (GLContextId)
  uint32_t Epoch = 0;
  GLuint Program = 0, Vbo = 0, Vao = 0;
  GLint ScaleLoc = -1, ModeLoc = -1;
  // The plain program: a frame's texels as they are, for quads that need no
  // colour, alpha or blend-mode maths.
  GLuint PlainProgram = 0;
  GLint PlainScaleLoc = -1;
  bool Broken = false;  // shaders would not build: draw nothing rather than crash

  std::vector<TVertex> Vertices;
  std::vector<TClip> Reach;  // one per triangle of Vertices
  // State of the pending batch.
  int BatchPage = -1;  // -1: no texture needed yet
  int BatchBlend = SOLIDBLEND;
  TClip BatchClip{0, 0, 800, 600};
  // Every quad of the batch shows a part of a frame at its own size on whole
  // pixels (Whole), and neither tinted nor faded (Plain), and every such
  // frame has no transparent texel (Opaque).
  bool BatchWhole = false, BatchPlain = false, BatchOpaque = false;
  // State last sent to GL.
  GLuint BoundTexture = 0;
  int GLBlend = -1;       // the blend mode last set
  int GLBlendOn = -1;     // GL_BLEND as last set (1/0; -1 unknown)
  GLuint GLProgram = 0;
  TClip GLClip{-1, -1, -1, -1};
  TLetterbox GLClipBox;  // the letterbox GLClip was set for
  // Filter of each atlas page's texture as last set (nearest for plain quads
  // at one canvas pixel per window pixel, else what the page asks for).
  struct TPageFilter {
    GLuint Texture = 0;
    GLint Filter = 0;
  };
  std::vector<TPageFilter> PageFilters;
  // What every upload finds in a frame, by where it lies in the atlas
  // (page, x, y): whether it has no transparent texel, and the box of its
  // texels that are not wholly transparent (frame pixels; empty when none is).
  struct TFrameTexels {
    bool Opaque = false;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  };
  std::unordered_map<uint64_t, TFrameTexels> FrameTexels;

  TDrawStats Stats;

  // The window frame being drawn and the one last shown.
  TFrameLog Pending, Shown;
  std::vector<TPrimitive> PendingPrimitives, ShownPrimitives;  // see Damage
  bool WholeNext = false;   // the next frame is drawn whole whatever it shares with the one shown
  bool Issued = false;      // this frame already went to GL (a grab, an upload or off-screen drawing)
  bool ShownValid = false;  // Shown is what the window holds
  unsigned ShownChanges = 0;
  uint32_t ShownEpoch = 0;
  TLetterbox ShownBox;

  // Off-screen targets being drawn into, the innermost last.
  struct TTarget {
    GLuint Fbo = 0, Texture = 0;
    TLetterbox Box;
  };
  std::vector<TTarget> Targets;
};

void IssuePending(const std::vector<TClip>* damage = nullptr);
void BindCurrentTarget();

// Never destroyed: images dropped while the program exits still call in.
TRenderer& R() {
  static auto* r = new TRenderer();
  return *r;
}

const char* kVertexBody = R"(
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
uniform vec2 uScale;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

// Solid drops the transparent pixels of masked images; multiply fades towards
// white with alpha so that a half-transparent shade darkens half as much.
const char* kFragmentBody = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 oColor;
void main() {
  vec4 t = vUV.x < -0.5 ? vec4(1.0) : texture(uTex, vUV);
  vec4 c = t * vColor;
  if (uMode == 2) {
    if (c.a < 0.5) discard;
    oColor = vec4(c.rgb, 1.0);
  } else if (uMode == 5) {
    oColor = vec4(mix(vec3(1.0), c.rgb, c.a), 1.0);
  } else {
    oColor = c;
  }
}
)";

const char* kPlainVertexBody = R"(
in vec2 aPos;
in vec2 aUV;
uniform vec2 uScale;
out vec2 vUV;
void main() {
  gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
  vUV = aUV;
}
)";

const char* kPlainFragmentBody = R"(
in vec2 vUV;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUV);
}
)";

GLuint Compile(GLenum kind, const char* version, const char* body) {
  GLuint s = glCreateShader(kind);
  const char* parts[2] = {version, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(const char* vertex, const char* fragment) {
  for (const char* version : {"#version 130\n", "#version 150\n"}) {
    GLuint vs = Compile(GL_VERTEX_SHADER, version, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, version, fragment);
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
      continue;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aUV");
    glBindAttribLocation(p, 2, "aColor");
    glBindFragDataLocation(p, 0, "oColor");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(p);
      continue;
    }
    return p;
  }
  return 0;
}

bool BuildProgram(TRenderer& r) {
  r.Program = LinkProgram(kVertexBody, kFragmentBody);
  r.PlainProgram = r.Program ? LinkProgram(kPlainVertexBody, kPlainFragmentBody) : 0;
  if (!r.Program || !r.PlainProgram) {
    std::fprintf(stderr, "Drawing layer: the OpenGL shaders could not be built\n");
    return false;
  }
  r.ScaleLoc = glGetUniformLocation(r.Program, "uScale");
  r.ModeLoc = glGetUniformLocation(r.Program, "uMode");
  r.PlainScaleLoc = glGetUniformLocation(r.PlainProgram, "uScale");
  return true;
}

// Makes sure our GL objects belong to the current context. A new context
// (the display was reopened) makes every texture upload again. The display
// gives each context it opens an id never given before, so the id alone
// tells a new one; nothing needs asking of the driver on every frame.
bool EnsureContext() {
  TRenderer& r = R();
  const unsigned ctx = GLContextId();
  if (!ctx) return false;
  if (ctx != r.Context) {
    r.Context = ctx;
    ++r.Epoch;
    // Space given back (an image dropped mid-frame) may be reused at once:
    // quads already batched from that page go out first.
    SetAtlasReleaseHook([](int page) {
      if (R().BatchPage == page) RenderFlush();
      IssuePending();  // the page's texture may go before the frame is shown
    });
    r.Program = r.PlainProgram = r.Vbo = r.Vao = 0;
    r.BoundTexture = 0;
    r.GLBlend = r.GLBlendOn = -1;
    r.GLProgram = 0;
    r.PageFilters.clear();
    r.FrameTexels.clear();
    r.GLClip = {-1, -1, -1, -1};
    r.Broken = false;
    for (auto& page : AtlasPages()) page.Texture = 0;
    AtlasDeadTextures().clear();  // they died with the old context
    const bool built = BuildProgram(r);
    // Nothing is compiled again until a new context: the driver may free
    // its compiler's tables (several MiB under Mesa).
    glReleaseShaderCompiler();
    if (!built) {
      r.Broken = true;
      return false;
    }
    glGenBuffers(1, &r.Vbo);
    glGenVertexArrays(1, &r.Vao);
    glBindVertexArray(r.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.Vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TVertex), reinterpret_cast<void*>(16));
  }
  if (r.Broken) return false;
  for (auto& [tex, epoch] : AtlasDeadTextures()) {
    if (epoch == r.Epoch) {
      if (r.BoundTexture == tex) r.BoundTexture = 0;
      glDeleteTextures(1, &tex);
    }
  }
  AtlasDeadTextures().clear();
  return true;
}

// Where drawing lands: the innermost off-screen target, else the window's canvas.
const TLetterbox& Box() { return R().Targets.empty() ? CurrentLetterbox() : R().Targets.back().Box; }
int CanvasW() {
  if (!R().Targets.empty()) return R().Targets.back().Box.CanvasW;
  return GraphicsWidth() > 0 ? GraphicsWidth() : 800;
}
int CanvasH() {
  if (!R().Targets.empty()) return R().Targets.back().Box.CanvasH;
  return GraphicsHeight() > 0 ? GraphicsHeight() : 600;
}

void ApplyViewportAndClip(const TClip& clip) {
  TRenderer& r = R();
  const TLetterbox& lb = Box();
  glViewport(lb.ViewX, lb.WindowH - lb.ViewY - lb.ViewH, lb.ViewW, lb.ViewH);
  // The scissor is in window pixels: a resized window moves it.
  if (clip == r.GLClip && lb == r.GLClipBox) return;
  r.GLClip = clip;
  r.GLClipBox = lb;
  double sx = static_cast<double>(lb.ViewW) / CanvasW(), sy = static_cast<double>(lb.ViewH) / CanvasH();
  int x0 = lb.ViewX + static_cast<int>(clip.X * sx + 0.5);
  int x1 = lb.ViewX + static_cast<int>((clip.X + clip.W) * sx + 0.5);
  int top = lb.ViewY + static_cast<int>(clip.Y * sy + 0.5);
  int bottom = lb.ViewY + static_cast<int>((clip.Y + clip.H) * sy + 0.5);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, lb.WindowH - bottom, std::max(x1 - x0, 0), std::max(bottom - top, 0));
}

void UseProgram(GLuint program) {
  TRenderer& r = R();
  if (r.GLProgram == program) return;
  r.GLProgram = program;
  glUseProgram(program);
}

void EnableBlending(bool on) {
  TRenderer& r = R();
  if (r.GLBlendOn == static_cast<int>(on)) return;
  r.GLBlendOn = on;
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

// Sets the blend mode; `opaque`: the source covers what lies below whatever
// the mode, so blending is left off.
void ApplyBlend(int mode, bool opaque) {
  TRenderer& r = R();
  EnableBlending(mode != SOLIDBLEND && !opaque);
  if (mode == r.GLBlend) return;
  r.GLBlend = mode;
  ++r.Stats.BlendChanges;
  switch (mode) {
    case ALPHABLEND:
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case LIGHTBLEND:
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case SHADEBLEND:
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
    default:
      break;
  }
  UseProgram(r.Program);
  glUniform1i(r.ModeLoc, mode);
}

TClip CurrentClip() {
  const TState& s = State();
  return {s.ViewX, s.ViewY, s.ViewW, s.ViewH};
}

// The page's texture, made (cleared, and bound) when it has none. The bind
// of a texture made to grow a page is no bind for drawing: not counted.
GLuint PageTexture(int page, bool countBind = true) {
  TAtlasPage& p = AtlasPages()[page];
  TRenderer& r = R();
  if (p.Texture && p.Epoch == r.Epoch) return p.Texture;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  r.BoundTexture = tex;
  if (countBind) ++r.Stats.TextureBinds;
  GLint filter = p.Filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A shared page starts transparent (its gutters and free space are
  // sampled); a page of its own is one frame, which its upload fills whole.
  std::vector<uint8_t> zero(p.Solo ? 0 : static_cast<size_t>(p.Width) * p.Height * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.Width, p.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               p.Solo ? nullptr : zero.data());
  p.Texture = tex;
  p.TextureWidth = p.Width;
  p.TextureHeight = p.Height;
  p.Epoch = r.Epoch;
  if (r.PageFilters.size() <= static_cast<size_t>(page)) r.PageFilters.resize(static_cast<size_t>(page) + 1);
  r.PageFilters[static_cast<size_t>(page)] = {tex, filter};
  return tex;
}

// Sets the bound page texture's filter: nearest when every quad samples texel
// centres (the same picture, at a fraction of the cost), else what the page
// asks for.
void SetPageFilter(int page, bool nearest) {
  TRenderer& r = R();
  const TAtlasPage& p = AtlasPages()[page];
  const GLint filter = nearest || !p.Filtered ? GL_NEAREST : GL_LINEAR;
  TRenderer::TPageFilter& f = r.PageFilters[static_cast<size_t>(page)];
  if (f.Texture == p.Texture && f.Filter == filter) return;
  f = {p.Texture, filter};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

uint64_t FrameKey(int page, int x, int y) {
  return (static_cast<uint64_t>(page) << 40) | (static_cast<uint64_t>(x) << 20) | static_cast<uint64_t>(y);
}

// A shared page that outgrew its texture gets a larger one holding the same
// texels at the same places. Quads batched or held back from the page keep
// their texels: their texture coordinates shrink by the same factors.
void GrowPageTexture(int page) {
  TAtlasPage& p = AtlasPages()[page];
  TRenderer& r = R();
  if (!p.Texture || p.Epoch != r.Epoch || (p.TextureWidth >= p.Width && p.TextureHeight >= p.Height)) return;
  const GLuint old = p.Texture;
  const int oldWidth = p.TextureWidth, oldHeight = p.TextureHeight;
  p.Texture = 0;
  PageTexture(page, false);  // cleared, at the new size, and bound
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, oldWidth, oldHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  BindCurrentTarget();
  glDeleteTextures(1, &old);
  const float su = static_cast<float>(oldWidth) / static_cast<float>(p.Width);
  const float sv = static_cast<float>(oldHeight) / static_cast<float>(p.Height);
  // Untextured quads (U below 0) share batches with textured ones: left alone.
  auto rescale = [&](TVertex& v) {
    if (v.U >= 0) v.U *= su, v.V *= sv;
  };
  if (r.BatchPage == page) std::for_each(r.Vertices.begin(), r.Vertices.end(), rescale);
  for (const auto& c : r.Pending.Commands)
    if (!c.Clear && c.Page == page)
      std::for_each(r.Pending.Vertices.begin() + static_cast<std::ptrdiff_t>(c.First),
                    r.Pending.Vertices.begin() + static_cast<std::ptrdiff_t>(c.First + c.Count), rescale);
}

void BindTexture(GLuint tex) {
  TRenderer& r = R();
  if (r.BoundTexture == tex) return;
  glBindTexture(GL_TEXTURE_2D, tex);
  r.BoundTexture = tex;
  ++r.Stats.TextureBinds;
}

// Puts the frame into its atlas page (again when it changed); returns the page.
int Upload(const TImage& image, int frame) {
  TRenderer& r = R();
  TTexRef& ref = image.TexRef(frame);
  if (ref.Page < 0) {
    ref.Page = AtlasAllocate(image.Width(), image.Height(), (image.Flags() & (FILTEREDIMAGE | MIPMAPPEDIMAGE)) != 0,
                             ref.X, ref.Y);
    ref.Version = 0;
  }
  TAtlasPage& page = AtlasPages()[ref.Page];
  bool fresh = !(page.Texture && page.Epoch == r.Epoch);
  uint32_t version = image.FrameVersion(frame);
  if (!fresh && ref.Version == version && ref.Epoch == r.Epoch) return ref.Page;
  // Quads already batched from this page must see the pixels they were
  // batched with (a changed frame, or a dropped image's space reused).
  bool changed = ref.Version != 0 && ref.Epoch == r.Epoch;
  if (!fresh && r.BatchPage == ref.Page && changed) RenderFlush();
  IssuePending();  // held-back drawing sees the pixels it was drawn with
  r.Issued = true;
  GrowPageTexture(ref.Page);
  GLuint tex = PageTexture(ref.Page);
  BindTexture(tex);
  const TPixmap& px = image.Frame(frame);
  int g = page.Solo ? 0 : kAtlasGutter;
  int w = px.Width() + 2 * g, h = px.Height() + 2 * g;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (g == 0 && px.Pitch() == w * 4) {
    // No gutter to add: the frame's own pixels go up as they are.
    glTexSubImage2D(GL_TEXTURE_2D, 0, ref.X, ref.Y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.Pixels());
  } else {
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < px.Height(); ++y)
      std::copy_n(px.Row(y), static_cast<size_t>(px.Width()) * 4, buf.data() + (static_cast<size_t>(y + g) * w + g) * 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, ref.X - g, ref.Y - g, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  }
  ref.Version = version;
  ref.Epoch = r.Epoch;
  TRenderer::TFrameTexels texels;
  texels.Opaque = true;
  texels.X0 = px.Width(), texels.Y0 = px.Height();
  const int width = px.Width();
  for (int y = 0; y < px.Height(); ++y) {
    const uint8_t* row = px.Row(y);
    // Each row is read from both ends up to its first shown texel only.
    int first = 0, last = width - 1;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    if (first == width) {
      texels.Opaque = false;
      continue;
    }
    while (row[last * 4 + 3] == 0) --last;
    for (int x = 0; x < width && texels.Opaque; ++x) texels.Opaque = row[x * 4 + 3] == 255;
    texels.X0 = std::min(texels.X0, first), texels.X1 = std::max(texels.X1, last + 1);
    texels.Y0 = std::min(texels.Y0, y), texels.Y1 = y + 1;
  }
  if (texels.X1 <= texels.X0) texels.X0 = texels.Y0 = texels.X1 = texels.Y1 = 0;
  r.FrameTexels[FrameKey(ref.Page, ref.X, ref.Y)] = texels;
  ++r.Stats.Uploads;
  // Once every frame is in video memory, a picture read from a file lets go
  // of its pixels (they are decoded again should they be needed).
  bool all = true;
  for (int f = 0; f < image.Frames() && all; ++f) {
    const TTexRef& t = image.TexRef(f);
    all = t.Page >= 0 && t.Epoch == r.Epoch && t.Version == image.FrameVersion(f);
  }
  if (all) image.ReleasePixels();
  return ref.Page;
}

// Starts a new batch when the quad needs other state than the pending one.
void PrepareBatch(int page) {
  TRenderer& r = R();
  int blend = State().Blend;
  TClip clip = CurrentClip();
  bool pageClash = page >= 0 && r.BatchPage >= 0 && page != r.BatchPage;
  if (!r.Vertices.empty() && (pageClash || blend != r.BatchBlend || !(clip == r.BatchClip))) RenderFlush();
  if (r.Vertices.empty()) {
    r.BatchPage = page;
    r.BatchBlend = blend;
    r.BatchClip = clip;
    r.BatchWhole = r.BatchPlain = r.BatchOpaque = true;
  } else if (r.BatchPage < 0) {
    r.BatchPage = page;
  }
}

void VertexColour(TVertex& v) {
  const TState& s = State();
  v.R = static_cast<uint8_t>(s.R), v.G = static_cast<uint8_t>(s.G), v.B = static_cast<uint8_t>(s.B);
  v.A = s.Blend == SOLIDBLEND ? 255 : static_cast<uint8_t>(s.Alpha * 255.0f + 0.5f);
}

// Reads the rectangle at (x, y) of the innermost target into `out`, which is
// at least that large: rows top first, alpha kept. Alpha blending leaves the
// colours of a target that began transparent multiplied by their alpha, so
// they are divided back to plain colours.
void ReadTarget(int x, int y, TPixmap& out) {
  const TLetterbox& lb = R().Targets.back().Box;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + out.Width(), lb.CanvasW), y1 = std::min(y + out.Height(), lb.CanvasH);
  if (x1 <= x0 || y1 <= y0) return;
  int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(x0, lb.CanvasH - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  for (int j = 0; j < h; ++j) {
    const uint8_t* src = buf.data() + static_cast<size_t>(h - 1 - j) * w * 4;
    uint8_t* dst = out.Row(y0 - y + j) + (x0 - x) * 4;
    for (int i = 0; i < w; ++i) {
      const uint8_t* p = src + i * 4;
      uint8_t* q = dst + i * 4;
      const int a = p[3];
      for (int c = 0; c < 3; ++c) q[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
      q[3] = static_cast<uint8_t>(a);
    }
  }
}

void DeleteTarget(const TRenderer::TTarget& t) {
  if (t.Fbo) glDeleteFramebuffers(1, &t.Fbo);
  if (t.Texture) glDeleteTextures(1, &t.Texture);
}

// Points GL at the innermost target (or the window) and makes the next batch
// set its viewport and clip again.
void BindCurrentTarget() {
  TRenderer& r = R();
  glBindFramebuffer(GL_FRAMEBUFFER, r.Targets.empty() ? 0 : r.Targets.back().Fbo);
  r.GLClip = {-1, -1, -1, -1};
}

TClip Intersect(const TClip& a, const TClip& b) {
  const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const int x1 = std::min(a.X + a.W, b.X + b.W), y1 = std::min(a.Y + a.H, b.Y + b.H);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// A box of frame pixels; empty when U1 < U0.
struct TUVBox {
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};

// The canvas pixels a triangle may change (a pixel's worth of margin for
// smooth sampling and the scaled canvas), inside `clip`. A textured one
// (u, v in frame pixels) is drawn through an affine map from its frame, so
// only where that map takes the frame's texels that show (`shown`) can it
// change anything: transparent texels leave the canvas as it was in every
// blend mode.
TClip TriangleReach(const float x[3], const float y[3], const float* u, const float* v, const TUVBox& shown,
                    const TClip& clip) {
  float x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
  float y0 = std::min({y[0], y[1], y[2]}), y1 = std::max({y[0], y[1], y[2]});
  if (u && v) {
    // What the triangle samples lies inside its own corners' box of texels.
    const float u0 = std::max(shown.U0, std::min({u[0], u[1], u[2]}));
    const float u1 = std::min(shown.U1, std::max({u[0], u[1], u[2]}));
    const float v0 = std::max(shown.V0, std::min({v[0], v[1], v[2]}));
    const float v1 = std::min(shown.V1, std::max({v[0], v[1], v[2]}));
    if (u1 < u0 || v1 < v0) return {};
    const float du1 = u[1] - u[0], dv1 = v[1] - v[0], du2 = u[2] - u[0], dv2 = v[2] - v[0];
    const float det = du1 * dv2 - du2 * dv1;
    if (std::fabs(det) > 1e-6f) {
      float mx0 = 1e30f, mx1 = -1e30f, my0 = 1e30f, my1 = -1e30f;
      for (const auto& [cu, cv] : {std::pair{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}) {
        const float a = ((cu - u[0]) * dv2 - (cv - v[0]) * du2) / det;
        const float b = (du1 * (cv - v[0]) - dv1 * (cu - u[0])) / det;
        const float px = x[0] + a * (x[1] - x[0]) + b * (x[2] - x[0]);
        const float py = y[0] + a * (y[1] - y[0]) + b * (y[2] - y[0]);
        mx0 = std::min(mx0, px), mx1 = std::max(mx1, px), my0 = std::min(my0, py), my1 = std::max(my1, py);
      }
      x0 = std::max(x0, mx0), x1 = std::min(x1, mx1), y0 = std::max(y0, my0), y1 = std::min(y1, my1);
      if (x1 < x0 || y1 < y0) return {};
    }
  }
  auto bound = [](float f) { return static_cast<int>(std::clamp(f, -1.0e6f, 1.0e6f)); };
  const int left = bound(std::floor(x0)) - 2, top = bound(std::floor(y0)) - 2;
  const int right = bound(std::ceil(x1)) + 2, bottom = bound(std::ceil(y1)) + 2;
  return Intersect(clip, {left, top, right - left, bottom - top});
}

TClip Union(const TClip& a, const TClip& b) {
  if (a.W <= 0 || a.H <= 0) return b;
  if (b.W <= 0 || b.H <= 0) return a;
  const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const int x1 = std::max(a.X + a.W, b.X + b.W), y1 = std::max(a.Y + a.H, b.Y + b.H);
  return {x0, y0, x1 - x0, y1 - y0};
}

void IssueDraw(const TFrameLog::TCommand& c, const TVertex* vertices, size_t count, const TClip& clip) {
  TRenderer& r = R();
  // Untinted frames need none of the general program's colour and blend-mode
  // maths (solid drawing drops transparent texels, so there only frames
  // without any), and opaque ones no blending.
  const bool plain = c.Plain && (c.Blend == ALPHABLEND || c.Blend == LIGHTBLEND || (c.Blend == SOLIDBLEND && c.Opaque));
  ApplyBlend(c.Blend, plain && c.Opaque && c.Blend == ALPHABLEND);
  const GLuint program = plain ? r.PlainProgram : r.Program;
  UseProgram(program);
  glBindVertexArray(r.Vao);
  glUniform2f(plain ? r.PlainScaleLoc : r.ScaleLoc, 2.0f / CanvasW(), 2.0f / CanvasH());
  ApplyViewportAndClip(clip);
  if (c.Page >= 0) {
    BindTexture(PageTexture(c.Page));
    const TLetterbox& lb = Box();
    SetPageFilter(c.Page, c.Whole && lb.ViewW == CanvasW() && lb.ViewH == CanvasH());
  }
  glBindBuffer(GL_ARRAY_BUFFER, r.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(TVertex)), vertices, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// `whole`: the bars around a letterboxed canvas are cleared too.
void IssueClear(const TFrameLog::TCommand& c, const TClip& clip, bool whole) {
  if (c.Bars && whole) ClearWindow(0, 0, 0);
  ApplyViewportAndClip(clip);
  glClearColor(c.ClsR / 255.0f, c.ClsG / 255.0f, c.ClsB / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Something spoilt the window's picture since the last frame was shown: a
// resize, an uncovering, a new context.
bool WindowSpoilt() {
  const TRenderer& r = R();
  const TLetterbox& box = CurrentLetterbox();
  return r.ShownChanges != WindowChanges() || r.ShownEpoch != r.Epoch || r.ShownBox != box;
}

// Sends the window drawing held back so far; the rest of the frame goes
// straight out. With `damage`, only those parts of the canvas are drawn (the
// window holds the rest already): the whole list once for each, clipped to it.
void IssuePending(const std::vector<TClip>* damage) {
  TRenderer& r = R();
  if (r.Issued || !r.Targets.empty()) return;
  r.Issued = true;
  if (r.Broken || !r.Context) return;
  if (!damage) {
    // The bars around a letterboxed canvas are drawn by clears only, and a
    // frame may cover the canvas with a picture instead: after a resize they
    // would keep whatever the window's new buffer held.
    const TLetterbox& lb = CurrentLetterbox();
    if ((lb.ViewW != lb.WindowW || lb.ViewH != lb.WindowH) && WindowSpoilt()) ClearWindow(0, 0, 0);
    for (const auto& c : r.Pending.Commands) {
      if (c.Clip.W <= 0 || c.Clip.H <= 0) continue;
      if (c.Clear)
        IssueClear(c, c.Clip, true);
      else
        IssueDraw(c, r.Pending.Vertices.data() + c.First, c.Count, c.Clip);
    }
    return;
  }
  // Each command is limited to what its triangles can change: one that
  // changes nothing in a part costs no call there.
  std::vector<TClip> covered(r.Pending.Commands.size());
  for (size_t i = 0; i < covered.size(); ++i) {
    const auto& c = r.Pending.Commands[i];
    if (c.Clear) {
      covered[i] = c.Clip;
      continue;
    }
    for (size_t t = c.First / 3; t < (c.First + c.Count) / 3; ++t) covered[i] = Union(covered[i], r.Pending.Reach[t]);
  }
  for (const TClip& part : *damage) {
    for (size_t i = 0; i < covered.size(); ++i) {
      const auto& c = r.Pending.Commands[i];
      if (const TClip reach = Intersect(covered[i], part); reach.W <= 0 || reach.H <= 0) continue;
      const TClip clip = Intersect(c.Clip, part);
      if (c.Clear)
        IssueClear(c, clip, false);
      else
        IssueDraw(c, r.Pending.Vertices.data() + c.First, c.Count, clip);
    }
  }
}

// ---- What changed since the frame shown ----
//
// A frame is a list of primitives: clears and triangles, each with the state
// of its command (clip, blend mode, texture page, program flags). A pixel's
// colour depends only on the primitives that cover it, in their order. So
// where two frames share an order-kept run of equal primitives, a pixel that
// no other primitive of either frame touches is the same in both: the damage
// is the boxes of the primitives left over, old and new.

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    h = Mix(h, v);
  }
  for (size_t i = size - size % 8; i < size; ++i) h = Mix(h, p[i]);
  return h;
}

// The state of a command, whatever its place in its frame.
uint64_t CommandHash(const TFrameLog::TCommand& c) {
  uint64_t h = Mix(c.Clear, static_cast<uint64_t>(c.Clip.X) << 32 | static_cast<uint32_t>(c.Clip.Y));
  h = Mix(h, static_cast<uint64_t>(c.Clip.W) << 32 | static_cast<uint32_t>(c.Clip.H));
  h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(c.Blend)) << 32 | static_cast<uint32_t>(c.Page));
  h = Mix(h, c.ClsR | c.ClsG << 8 | c.ClsB << 16 | c.Bars << 24 | c.Whole << 25 | c.Plain << 26 | c.Opaque << 27);
  return h;
}

bool SameState(const TFrameLog::TCommand& a, const TFrameLog::TCommand& b) {
  return a.Clear == b.Clear && a.Clip == b.Clip && a.Blend == b.Blend && a.Page == b.Page && a.ClsR == b.ClsR &&
         a.ClsG == b.ClsG && a.ClsB == b.ClsB && a.Bars == b.Bars && a.Whole == b.Whole && a.Plain == b.Plain &&
         a.Opaque == b.Opaque;
}

void ListPrimitives(const TFrameLog& log, std::vector<TPrimitive>& out) {
  out.clear();
  for (uint32_t i = 0; i < log.Commands.size(); ++i) {
    const auto& c = log.Commands[i];
    const uint64_t state = CommandHash(c);
    if (c.Clear) {
      out.push_back({i, static_cast<uint32_t>(c.First), state});
      continue;
    }
    for (size_t v = c.First; v + 3 <= c.First + c.Count; v += 3)
      out.push_back({i, static_cast<uint32_t>(v), HashBytes(&log.Vertices[v], 3 * sizeof(TVertex), state)});
  }
}

bool SamePrimitive(const TFrameLog& a, const TPrimitive& pa, const TFrameLog& b, const TPrimitive& pb) {
  if (pa.Hash != pb.Hash) return false;
  const auto& ca = a.Commands[pa.Command];
  const auto& cb = b.Commands[pb.Command];
  if (!SameState(ca, cb)) return false;
  return ca.Clear || std::memcmp(&a.Vertices[pa.First], &b.Vertices[pb.First], 3 * sizeof(TVertex)) == 0;
}

// The canvas pixels a primitive may touch; false when it reaches beyond the
// canvas (a clear of the letterbox bars).
bool Touches(const TFrameLog& log, const TPrimitive& p, TClip& out) {
  const auto& c = log.Commands[p.Command];
  if (c.Clear) {
    out = c.Clip;
    return !c.Bars;
  }
  out = log.Reach[p.First / 3];
  return true;
}

long Area(const TClip& c) { return static_cast<long>(std::max(c.W, 0)) * std::max(c.H, 0); }

// A few rectangles that cover every box added: a box joins one it overlaps
// or lies close to, and past kMaxParts the two whose union wastes least merge.
class TDamageParts {
 public:
  static constexpr size_t kMaxParts = 4;
  void Add(const TClip& box) {
    if (box.W <= 0 || box.H <= 0) return;
    parts_.push_back(box);
    // Joins what now overlaps or costs little more as one.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < parts_.size() && !merged; ++i)
        for (size_t j = i + 1; j < parts_.size() && !merged; ++j) {
          const TClip u = Union(parts_[i], parts_[j]);
          if (Area(u) <= Area(parts_[i]) + Area(parts_[j]) + kSlack) {
            parts_[i] = u;
            parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
        }
    }
    while (parts_.size() > kMaxParts) {
      size_t bi = 0, bj = 1;
      long best = -1;
      for (size_t i = 0; i < parts_.size(); ++i)
        for (size_t j = i + 1; j < parts_.size(); ++j) {
          const long waste = Area(Union(parts_[i], parts_[j])) - Area(parts_[i]) - Area(parts_[j]);
          if (best < 0 || waste < best) best = waste, bi = i, bj = j;
        }
      parts_[bi] = Union(parts_[bi], parts_[bj]);
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(bj));
    }
  }
  std::vector<TClip>& Parts() { return parts_; }

 private:
  // Another pass over the frame's list costs about as much as this many pixels.
  static constexpr long kSlack = 64 * 64;
  std::vector<TClip> parts_;
};

// The parts of the canvas where the pending frame may differ from the one
// shown (a few rectangles): outside them every pixel is drawn by the same
// primitives in the same order in both. False when the damage is unknown or
// covers (nearly) half the canvas or more: the frame is drawn whole.
bool Damage(const TFrameLog& now, const std::vector<TPrimitive>& a, const TFrameLog& was,
            const std::vector<TPrimitive>& b, std::vector<TClip>& damage) {
  damage.clear();
  // Equal runs at both ends, then the shortest edit between the middles
  // (Myers), given up past kMaxEdits.
  size_t head = 0, tail = 0;
  while (head < a.size() && head < b.size() && SamePrimitive(now, a[head], was, b[head])) ++head;
  while (tail < a.size() - head && tail < b.size() - head &&
         SamePrimitive(now, a[a.size() - 1 - tail], was, b[b.size() - 1 - tail]))
    ++tail;
  const int n = static_cast<int>(a.size() - head - tail), m = static_cast<int>(b.size() - head - tail);
  constexpr int kMaxEdits = 256;
  TDamageParts parts;
  TClip box;
  auto added = [&](int i) { return Touches(now, a[head + static_cast<size_t>(i)], box) && (parts.Add(box), true); };
  auto removed = [&](int j) { return Touches(was, b[head + static_cast<size_t>(j)], box) && (parts.Add(box), true); };
  if (n > 0 && m > 0) {
    const int limit = std::min(n + m, kMaxEdits);
    const int offset = limit + 1;
    std::vector<int> v(static_cast<size_t>(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
      trace.push_back(v);
      for (int k = -d; k <= d; k += 2) {
        const size_t at = static_cast<size_t>(k + offset);
        int x = (k == -d || (k != d && v[at - 1] < v[at + 1])) ? v[at + 1] : v[at - 1] + 1;
        int y = x - k;
        while (x < n && y < m &&
               SamePrimitive(now, a[head + static_cast<size_t>(x)], was, b[head + static_cast<size_t>(y)]))
          ++x, ++y;
        v[at] = x;
        if (x >= n && y >= m) {
          found = d;
          break;
        }
      }
    }
    if (found < 0) return false;
    // Back from the end: each step of d is one primitive of this frame
    // (x) or of the one shown (y) that has no partner.
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
      const std::vector<int>& pv = trace[static_cast<size_t>(d)];
      const int k = x - y;
      const size_t at = static_cast<size_t>(k + offset);
      const bool down = k == -d || (k != d && pv[at - 1] < pv[at + 1]);
      const int pk = down ? k + 1 : k - 1;
      const int px = pv[static_cast<size_t>(pk + offset)], py = px - pk;
      if (down) {
        if (!removed(py)) return false;
      } else {
        if (!added(px)) return false;
      }
      x = px, y = py;
    }
  } else {
    for (int i = 0; i < n; ++i)
      if (!added(i)) return false;
    for (int j = 0; j < m; ++j)
      if (!removed(j)) return false;
  }
  long area = 0;
  const TClip canvas{0, 0, CanvasW(), CanvasH()};
  for (const TClip& part : parts.Parts()) {
    const TClip c = Intersect(part, canvas);
    if (c.W > 0 && c.H > 0) damage.push_back(c), area += Area(c);
  }
  return area * 2 < Area(canvas);
}

// The quad shows a part of a w x h frame at its own size, unturned, on whole
// canvas pixels: every pixel centre falls on the centre of a texel of the frame.
bool OneToOne(const float x[4], const float y[4], const float u[4], const float v[4], int w, int h) {
  auto whole = [](float f) { return std::floor(f) == f; };
  auto inside = [](float a, float b, int size) { return std::min(a, b) >= 0 && std::max(a, b) <= size; };
  return x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3] && u[0] == u[3] && u[1] == u[2] &&
         v[0] == v[1] && v[2] == v[3] && x[1] - x[0] == u[1] - u[0] && y[3] - y[0] == v[3] - v[0] && whole(x[0]) &&
         whole(y[0]) && whole(x[1]) && whole(y[3]) && whole(u[0]) && whole(v[0]) && inside(u[0], u[1], w) &&
         inside(v[0], v[2], h);
}

}  // namespace

bool RenderEndFrame(TFrameChange* change) {
  TRenderer& r = R();
  RenderFlush();
  const TLetterbox& box = CurrentLetterbox();
  // The window still holds the frame last shown.
  const bool shownHeld = r.ShownValid && !WindowSpoilt();
  if (shownHeld && !r.Issued && !r.WholeNext && r.Pending == r.Shown) {
    r.Pending.Reset();
    ++r.Stats.SkippedPresents;
    return false;
  }
  // A frame partly sent early cannot stand for the next one.
  r.ShownValid = !r.Issued && r.Targets.empty();
  // Where the window keeps the last frame's pixels, only what changed is drawn.
  std::vector<TClip> damage;
  TFrameChange drawn;
  ListPrimitives(r.Pending, r.PendingPrimitives);
  if (r.ShownValid && shownHeld && !r.WholeNext && BackBufferKept() &&
      Damage(r.Pending, r.PendingPrimitives, r.Shown, r.ShownPrimitives, damage)) {
    IssuePending(&damage);
    ++r.Stats.PartialFrames;
    drawn.Partial = true;
    for (const TClip& d : damage) {
      drawn.Parts.push_back({d.X, d.Y, d.W, d.H});
      r.Stats.PartialPixels += Area(d);
    }
  } else {
    IssuePending();
  }
  r.WholeNext = false;
  std::swap(r.ShownPrimitives, r.PendingPrimitives);
  if (change) *change = drawn;
  std::swap(r.Shown, r.Pending);
  r.Pending.Reset();
  r.Issued = false;
  r.ShownChanges = WindowChanges();
  r.ShownEpoch = r.Epoch;
  r.ShownBox = box;
  return true;
}

void RenderQuad(const TImage* image, int frame, const float x[4], const float y[4], const float u[4],
                const float v[4]) {
  if (!EnsureContext()) return;
  TRenderer& r = R();
  int page = -1;
  float pu = 0, pv = 0, su = 1, sv = 1;
  if (image) {
    page = Upload(*image, frame);
    const TTexRef& ref = image->TexRef(frame);
    const TAtlasPage& p = AtlasPages()[page];
    pu = static_cast<float>(ref.X), pv = static_cast<float>(ref.Y);
    su = 1.0f / p.Width, sv = 1.0f / p.Height;
  }
  PrepareBatch(page);
  TVertex q[4];
  for (int k = 0; k < 4; ++k) {
    q[k].X = x[k], q[k].Y = y[k];
    if (image) {
      q[k].U = (pu + u[k]) * su, q[k].V = (pv + v[k]) * sv;
    } else {
      q[k].U = -1, q[k].V = -1;
    }
    VertexColour(q[k]);
  }
  const bool whole = image && OneToOne(x, y, u, v, image->Width(), image->Height());
  const bool untinted = q[0].R == 255 && q[0].G == 255 && q[0].B == 255 && q[0].A == 255;
  r.BatchWhole = r.BatchWhole && whole;
  r.BatchPlain = r.BatchPlain && whole && untinted;
  const TRenderer::TFrameTexels* texels = nullptr;
  if (image) {
    const TTexRef& ref = image->TexRef(frame);
    const auto it = r.FrameTexels.find(FrameKey(ref.Page, ref.X, ref.Y));
    if (it != r.FrameTexels.end()) texels = &it->second;
  }
  if (r.BatchPlain && r.BatchOpaque) r.BatchOpaque = texels && texels->Opaque;
  r.Vertices.insert(r.Vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  // The texels that show, in frame pixels, a texel wider for smooth
  // sampling; on a side where they reach the frame's edge, without end (a
  // quad reaching past the frame repeats its edge).
  TUVBox shown{-1e30f, -1e30f, 1e30f, 1e30f};
  const auto inFrame = [&](const float* c, int size) {
    return std::all_of(c, c + 4, [size](float f) { return f >= 0 && f <= static_cast<float>(size); });
  };
  if (image && texels && inFrame(u, image->Width()) && inFrame(v, image->Height())) {
    if (texels->X1 <= texels->X0) {
      shown = {0, 0, -1, -1};  // nothing of it shows
    } else {
      if (texels->X0 > 0) shown.U0 = static_cast<float>(texels->X0 - 1);
      if (texels->Y0 > 0) shown.V0 = static_cast<float>(texels->Y0 - 1);
      if (texels->X1 < image->Width()) shown.U1 = static_cast<float>(texels->X1 + 1);
      if (texels->Y1 < image->Height()) shown.V1 = static_cast<float>(texels->Y1 + 1);
    }
  }
  const TClip clip = CurrentClip();
  for (const auto& [a, b, c] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
    const float tx[3] = {x[a], x[b], x[c]}, ty[3] = {y[a], y[b], y[c]};
    const float tu[3] = {u[a], u[b], u[c]}, tv[3] = {v[a], v[b], v[c]};
    r.Reach.push_back(TriangleReach(tx, ty, image ? tu : nullptr, tv, shown, clip));
  }
  ++r.Stats.Quads;
}

void RenderTriangle(const float x[3], const float y[3]) {
  if (!EnsureContext()) return;
  TRenderer& r = R();
  PrepareBatch(-1);
  r.BatchWhole = r.BatchPlain = false;
  for (int k = 0; k < 3; ++k) {
    TVertex t{x[k], y[k], -1, -1, 0, 0, 0, 0};
    VertexColour(t);
    r.Vertices.push_back(t);
  }
  r.Reach.push_back(TriangleReach(x, y, nullptr, nullptr, {}, CurrentClip()));
}

void RenderFlush() {
  TRenderer& r = R();
  if (r.Vertices.empty()) return;
  if (!EnsureContext()) {
    r.Vertices.clear();
    r.Reach.clear();
    return;
  }
  ++r.Stats.DrawCalls;
  TFrameLog::TCommand c;
  c.Clip = r.BatchClip, c.Blend = r.BatchBlend, c.Page = r.BatchPage;
  c.Whole = r.BatchWhole && r.BatchPage >= 0, c.Plain = r.BatchPlain && c.Whole, c.Opaque = r.BatchOpaque;
  if (r.Targets.empty()) {
    c.First = r.Pending.Vertices.size(), c.Count = r.Vertices.size();
    r.Pending.Commands.push_back(c);
    r.Pending.Vertices.insert(r.Pending.Vertices.end(), r.Vertices.begin(), r.Vertices.end());
    r.Pending.Reach.insert(r.Pending.Reach.end(), r.Reach.begin(), r.Reach.end());
  }
  r.Reach.clear();
  if (r.Targets.empty() && !r.Issued) {
    r.Vertices.clear();
    r.BatchPage = -1;
    return;
  }
  IssueDraw(c, r.Vertices.data(), r.Vertices.size(), c.Clip);
  r.Vertices.clear();
  r.BatchPage = -1;
}

void RenderWholeNextFrame() { R().WholeNext = true; }

void RenderPrecache(const TImage& image) {
  if (!EnsureContext()) return;
  for (int f = 0; f < image.Frames(); ++f) Upload(image, f);
}

void RenderClear() {
  RenderFlush();
  if (!EnsureContext()) return;
  TRenderer& r = R();
  const TState& s = State();
  const TLetterbox& lb = Box();
  bool wholeCanvas = s.ViewX <= 0 && s.ViewY <= 0 && s.ViewX + s.ViewW >= CanvasW() && s.ViewY + s.ViewH >= CanvasH();
  TFrameLog::TCommand c;
  c.Clear = true;
  c.Bars = wholeCanvas && r.Targets.empty() && (lb.ViewW != lb.WindowW || lb.ViewH != lb.WindowH);
  c.Clip = CurrentClip();
  c.ClsR = static_cast<uint8_t>(s.ClsR), c.ClsG = static_cast<uint8_t>(s.ClsG), c.ClsB = static_cast<uint8_t>(s.ClsB);
  if (r.Targets.empty()) {
    c.First = r.Pending.Vertices.size();
    r.Pending.Commands.push_back(c);
    if (!r.Issued) return;
  }
  IssueClear(c, c.Clip, true);
}

std::unique_ptr<TPixmap> RenderGrab(int x, int y, int width, int height) {
  auto out = std::make_unique<TPixmap>(std::max(width, 1), std::max(height, 1), PF_RGBA8888);
  RenderFlush();
  if (width <= 0 || height <= 0 || !EnsureContext()) return out;
  // What the frame drew so far goes out to be read; a grab between frames
  // reads the frame shown and leaves the next one free to draw only what
  // changed.
  if (!R().Pending.Commands.empty()) IssuePending();
  if (!R().Targets.empty()) {
    ReadTarget(x, y, *out);
    return out;
  }
  const TLetterbox& lb = CurrentLetterbox();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadBuffer(GL_BACK);
  int cw = CanvasW(), ch = CanvasH();
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, cw), y1 = std::min(y + height, ch);
  if (x1 <= x0 || y1 <= y0) return out;
  if (lb.ViewW == cw && lb.ViewH == ch) {
    // One canvas pixel per window pixel: read just the rectangle.
    int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4);
    glReadPixels(lb.ViewX + x0, lb.WindowH - lb.ViewY - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    for (int j = 0; j < h; ++j) {
      const uint8_t* src = buf.data() + static_cast<size_t>(h - 1 - j) * w * 4;
      uint8_t* dst = out->Row(y0 - y + j) + (x0 - x) * 4;
      for (int i = 0; i < w; ++i) {
        std::copy_n(src + i * 4, 3, dst + i * 4);
        dst[i * 4 + 3] = 255;
      }
    }
    return out;
  }
  // A scaled canvas: read its whole window area and pick the nearest pixels.
  std::vector<uint8_t> win(static_cast<size_t>(lb.ViewW) * lb.ViewH * 4);
  glReadPixels(lb.ViewX, lb.WindowH - lb.ViewY - lb.ViewH, lb.ViewW, lb.ViewH, GL_RGBA, GL_UNSIGNED_BYTE, win.data());
  double sx = static_cast<double>(lb.ViewW) / cw, sy = static_cast<double>(lb.ViewH) / ch;
  for (int cy = y0; cy < y1; ++cy) {
    int wy = std::min(static_cast<int>((cy + 0.5) * sy), lb.ViewH - 1);
    const uint8_t* row = win.data() + static_cast<size_t>(lb.ViewH - 1 - wy) * lb.ViewW * 4;
    uint8_t* dst = out->Row(cy - y);
    for (int cx = x0; cx < x1; ++cx) {
      int wx = std::min(static_cast<int>((cx + 0.5) * sx), lb.ViewW - 1);
      std::copy_n(row + static_cast<size_t>(wx) * 4, 3, dst + (cx - x) * 4);
      dst[(cx - x) * 4 + 3] = 255;
    }
  }
  return out;
}

bool RenderBeginTarget(int width, int height) {
  RenderFlush();
  if (width <= 0 || height <= 0 || !EnsureContext()) return false;
  IssuePending();
  TRenderer& r = R();
  TRenderer::TTarget t;
  glGenTextures(1, &t.Texture);
  glBindTexture(GL_TEXTURE_2D, t.Texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, r.BoundTexture);
  glGenFramebuffers(1, &t.Fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DeleteTarget(t);
    BindCurrentTarget();
    return false;
  }
  t.Box.WindowW = t.Box.CanvasW = t.Box.ViewW = width;
  t.Box.WindowH = t.Box.CanvasH = t.Box.ViewH = height;
  t.Box.ViewX = t.Box.ViewY = 0;
  r.Targets.push_back(t);
  BindCurrentTarget();
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void RenderEndTarget(TPixmap* pixels) {
  TRenderer& r = R();
  if (r.Targets.empty()) return;
  RenderFlush();
  if (pixels && EnsureContext()) ReadTarget(0, 0, *pixels);
  const TRenderer::TTarget t = r.Targets.back();
  r.Targets.pop_back();
  BindCurrentTarget();
  DeleteTarget(t);
}

}  // namespace detail

TDrawStats GetDrawStats() { return detail::R().Stats; }
void ResetDrawStats() { detail::R().Stats = TDrawStats{}; }

}  // namespace plat
