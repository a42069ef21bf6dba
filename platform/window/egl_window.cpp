#include "platform/window/egl_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <poll.h>
#include <wayland-client-core.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/io/heap_reserve.h"
#include "platform/window/window_internal.h"
#include "platform/window/x11_shared_picture.h"

namespace plat::detail {
namespace {

// What start-up's first frames allocate on the main thread, about: the
// shader compiler's work, the renderer's scene, the back buffer, textures
// and pictures on their way.
constexpr size_t kStartUpHeapReserve = 32u * 1024 * 1024;

bool HasExtension(const char* list, std::string_view name) {
  if (!list) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// Owners of the EGL objects. The display is terminated when dropped, which
// lets go of the driver's screen (its memory and rasterizer threads) before
// SDL may close the X connection under it; the next window starts it again.
struct TTerminate {
  void operator()(EGLDisplay display) const { eglTerminate(display); }
};
struct TDestroySurface {
  EGLDisplay display = EGL_NO_DISPLAY;
  void operator()(EGLSurface surface) const { eglDestroySurface(display, surface); }
};
struct TDestroyContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  void operator()(EGLContext context) const { eglDestroyContext(display, context); }
};

// Initialises EGL on the X connection; `version` gets its major * 10 + minor.
EGLDisplay OpenDisplay(Display* x11, int screen, int& version) {
  EGLDisplay display = EGL_NO_DISPLAY;
  if (HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_KHR_platform_x11")) {
    const EGLAttrib onScreen[] = {EGL_PLATFORM_X11_SCREEN_KHR, screen, EGL_NONE};
    display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11, screen == DefaultScreen(x11) ? nullptr : onScreen);
  } else {
    display = eglGetDisplay(x11);
  }
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  version = major * 10 + minor;
  return display;
}

// A config for desktop OpenGL on windows of the given X visual, with 8 bits
// a colour: one that can keep its back buffer first, then the fewest
// unneeded buffers (no alpha, depth, stencil or samples: the game draws 2D).
bool ChooseConfig(EGLDisplay display, VisualID visual, EGLConfig& chosen) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                           EGL_GREEN_SIZE,   8,               EGL_BLUE_SIZE,       8,              EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return false;
  std::vector<EGLConfig> configs(static_cast<size_t>(count));
  if (!eglChooseConfig(display, wanted, configs.data(), count, &count)) return false;
  configs.resize(static_cast<size_t>(count));
  auto attrib = [&](EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
  };
  bool found = false;
  std::tuple<int, int, int, int, int> best;
  for (EGLConfig config : configs) {
    if (static_cast<VisualID>(attrib(config, EGL_NATIVE_VISUAL_ID)) != visual) continue;
    if (attrib(config, EGL_RED_SIZE) != 8 || attrib(config, EGL_GREEN_SIZE) != 8 || attrib(config, EGL_BLUE_SIZE) != 8)
      continue;
    const bool keeps = (attrib(config, EGL_SURFACE_TYPE) & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0;
    const auto cost = std::make_tuple(keeps ? 0 : 1, attrib(config, EGL_ALPHA_SIZE), attrib(config, EGL_SAMPLES),
                                      attrib(config, EGL_DEPTH_SIZE), attrib(config, EGL_STENCIL_SIZE));
    if (!found || cost < best) {
      found = true;
      best = cost;
      chosen = config;
    }
  }
  return found;
}

// The driver started ahead. Its display stays initialised until the
// window's display is up, so that the driver's modules and their start-up
// work are still there when that display needs them.
class TDriverWarmUp {
 public:
  void Start() {
    std::lock_guard lock(mutex_);
    if (worker_.joinable() || display_ != EGL_NO_DISPLAY) return;
    loaded_ = false;
    worker_ = std::thread([this] {
      const EGLDisplay display = InitialiseDisplay();
      eglReleaseThread();
      std::lock_guard lock(mutex_);
      display_ = display;
      loaded_ = true;
    });
  }
  // Started and still loading.
  bool Loading() {
    std::lock_guard lock(mutex_);
    return worker_.joinable() && !loaded_;
  }
  void End() {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      worker.swap(worker_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    if (display_ != EGL_NO_DISPLAY) eglTerminate(std::exchange(display_, EGL_NO_DISPLAY));
  }

 private:
  static EGLDisplay InitialiseDisplay() {
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
      return EGL_NO_DISPLAY;
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
    return display;
  }

  std::mutex mutex_;
  std::thread worker_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  bool loaded_ = false;
};

// Never destroyed: a program that ends before its window opens leaves the
// worker to the process's end.
TDriverWarmUp& DriverWarmUp() {
  static auto& warmUp = *new TDriverWarmUp;
  return warmUp;
}

}  // namespace

void StartDriverWarmUp() { DriverWarmUp().Start(); }

void EndDriverWarmUp() { DriverWarmUp().End(); }

// A picture of the window's size in memory shared with the X server, through
// which a changed part of the back buffer goes to the window. Mesa's software
// EGL sends every present whole through the X connection; this sends only
// the part, without copying it through the socket.
class TEglWindowContext::TSharedImage {
 public:
  static std::unique_ptr<TSharedImage> Create(Display* x11, Window window, Visual* visual, int depth, int width,
                                              int height) {
    // 32-bit pixels as the driver's own present would send (a virtual
    // server's default visual may be DirectColor: the pixels are the same).
    if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff || ImageByteOrder(x11) != LSBFirst)
      return nullptr;
    std::unique_ptr<TX11SharedPicture> picture = TX11SharedPicture::Create(x11, visual, depth, width, height);
    if (!picture || picture->Image()->bits_per_pixel != 32) return nullptr;
    std::unique_ptr<TSharedImage> made(new TSharedImage(x11, window, std::move(picture)));
    made->gc_ = XCreateGC(x11, window, 0, nullptr);
    return made;
  }

  // Makes every page of the picture present on both sides at once: here in
  // one call, and in the X server by having it read the window into the
  // picture (which shows nothing). Otherwise the first frame shown faults
  // them in one at a time, on both sides.
  void MakePresent() {
    const XImage* image = picture_->Image();
    plat::MakePresent(image->data, static_cast<size_t>(image->bytes_per_line) * image->height);
    // Refused for a window not on the screen yet: its pages then fault in
    // at the first frame, as they did before.
    picture_->Read(window_);
  }

  // Rows read from GL must come top first.
  static bool CurrentContextCanFill() {
    return HasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_MESA_pack_invert");
  }

  ~TSharedImage() {
    if (gc_) XFreeGC(x11_, gc_);
  }
  TSharedImage(const TSharedImage&) = delete;
  TSharedImage& operator=(const TSharedImage&) = delete;

  bool Fits(int width, int height) const {
    return picture_->Image()->width == width && picture_->Image()->height == height;
  }

  // Shows the rectangles (window pixels, top-based, inside the window) of
  // the back buffer. Leaves GL's read state as it was.
  void Show(const std::vector<TPart>& parts) {
    XImage* image = picture_->Image();
    GLint rowLength = 0, alignment = 4, invert = 0, readBuffer = GL_BACK, readFramebuffer = 0;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_INVERT_MESA, &invert);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ROW_LENGTH, image->bytes_per_line / 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    for (const TPart& p : parts)
      glReadPixels(p.X, image->height - p.Y - p.H, p.W, p.H, GL_BGRA, GL_UNSIGNED_BYTE,
                   image->data + static_cast<ptrdiff_t>(p.Y) * image->bytes_per_line + p.X * 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_PACK_INVERT_MESA, invert);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    for (const TPart& p : parts)
      XShmPutImage(x11_, window_, gc_, image, p.X, p.Y, p.X, p.Y, static_cast<unsigned>(p.W),
                   static_cast<unsigned>(p.H), False);
    XSync(x11_, False);  // the server has read the picture before the next frame writes it
  }

 private:
  TSharedImage(Display* x11, Window window, std::unique_ptr<TX11SharedPicture> picture)
      : x11_(x11), window_(window), picture_(std::move(picture)) {}

  Display* x11_;
  Window window_;
  std::unique_ptr<TX11SharedPicture> picture_;
  GC gc_ = nullptr;
};

void SyncWindowSystem(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (X11Window(window, info)) XSync(info.info.x11.display, False);
}

namespace {

// The wait on a Wayland window's connection. SDL reads and dispatches the
// compositor's events in its pump; the wait only watches the connection and,
// when something came, reads it into libwayland's queues for that pump, as
// the library's protocol for a second reader asks: prepare, flush what is
// asked, wait, then read or cancel. What waits in the queue unread by SDL
// already ends the wait at once.
bool WaitWaylandDisplay(wl_display* display, int ms) {
  if (wl_display_prepare_read(display) != 0) return false;
  wl_display_flush(display);
  pollfd fd{wl_display_get_fd(display), POLLIN, 0};
  const int ready = poll(&fd, 1, ms);
  if (ready > 0 && (fd.revents & POLLIN)) {
    wl_display_read_events(display);
    return false;
  }
  wl_display_cancel_read(display);
  return ready == 0;
}

}  // namespace

bool WaitWindowSystem(SDL_Window* window, int ms) {
  if (ms <= 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool known = window && SDL_GetWindowWMInfo(window, &info);
  if (known && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display)
    return WaitWaylandDisplay(info.info.wl.display, ms);
  if (!known || info.subsystem != SDL_SYSWM_X11) {
    SDL_Delay(static_cast<Uint32>(ms));
    return false;
  }
  Display* x11 = info.info.x11.display;
  // What the game asked of the server goes out first; an event read off the
  // connection already (with a reply) waits in Xlib's queue.
  XFlush(x11);
  if (XEventsQueued(x11, QueuedAlready) > 0) return false;
  pollfd fd{ConnectionNumber(x11), POLLIN, 0};
  return poll(&fd, 1, ms) == 0;
}

bool WaylandConnectionLost(SDL_Window* window) {
  if (!window) return WaylandCompositorGone();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display &&
         wl_display_get_error(info.info.wl.display) != 0;
}

bool WaylandCompositorGone() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "wayland") != 0) return false;
  // Found where SDL's driver found it (WAYLAND_DISPLAY in the runtime
  // folder); a compositor that ended has closed its socket, or taken it away.
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return true;
  const bool gone = wl_display_roundtrip(display) < 0;
  wl_display_disconnect(display);
  return gone;
}

bool IsWindowStateChange(SDL_Window* window, const SDL_SysWMmsg& msg) {
  if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != PropertyNotify) return false;
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return false;
  const XPropertyEvent& event = msg.msg.x11.event.xproperty;
  return event.window == info.info.x11.window &&
         event.atom == XInternAtom(info.info.x11.display, "_NET_WM_STATE", True);
}

bool WindowManagerFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return false;
  Display* x11 = info.info.x11.display;
  const Atom state = XInternAtom(x11, "_NET_WM_STATE", True);
  const Atom fullScreen = XInternAtom(x11, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || fullScreen == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(x11, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);  // format 32 comes as longs
      for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
    }
    XFree(data);
  }
  return found;
}

bool KeepCurrentBackBuffer() {
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  EGLint behaviour = 0;
  return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
         eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

// Dropped in reverse: the context, the surface, then the display.
struct TEglWindowContext::TObjects {
  std::unique_ptr<void, TTerminate> display;
  std::unique_ptr<void, TDestroySurface> surface;
  std::unique_ptr<void, TDestroyContext> context;
  Display* x11 = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  EGLConfig config = nullptr;
};

TEglWindowContext::TEglWindowContext(std::unique_ptr<TObjects> objects) : objects_(std::move(objects)) {}

TEglWindowContext::~TEglWindowContext() {
  shared_.reset();
  eglMakeCurrent(objects_->display.get(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  objects_.reset();
  eglReleaseThread();
}

std::unique_ptr<TEglWindowContext> TEglWindowContext::Create(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return nullptr;
  Display* x11 = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x11, xWindow, &attributes)) return nullptr;

  auto objects = std::make_unique<TObjects>();
  objects->x11 = x11;
  objects->window = xWindow;
  objects->visual = attributes.visual;
  objects->depth = attributes.depth;
  int version = 0;
  // A driver started ahead is ready by now, or nearly: wait for it, and let
  // go of its display once this one has the driver.
  struct TEndWarmUp {
    ~TEndWarmUp() { EndDriverWarmUp(); }
  } endWarmUp;
  // While it still loads, this thread would only wait. The memory the first
  // frames need is made present meanwhile: the heap the driver's shader
  // compiler and the frames allocate from, and the picture shared with the X
  // server through which a software renderer's frames are shown.
  std::unique_ptr<TSharedImage> shared;
  if (DriverWarmUp().Loading()) {
    ReserveHeap(kStartUpHeapReserve);
    shared = TSharedImage::Create(x11, xWindow, attributes.visual, attributes.depth, attributes.width,
                                  attributes.height);
    if (shared) shared->MakePresent();
  }
  const EGLDisplay display = OpenDisplay(x11, XScreenNumberOfScreen(attributes.screen), version);
  if (display == EGL_NO_DISPLAY) return nullptr;
  objects->display.reset(display);
  EGLConfig config;
  if (!eglBindAPI(EGL_OPENGL_API) || !ChooseConfig(display, XVisualIDFromVisual(attributes.visual), config))
    return nullptr;
  objects->config = config;
  const EGLSurface surface = eglCreateWindowSurface(display, config, xWindow, nullptr);
  if (surface == EGL_NO_SURFACE) return nullptr;
  objects->surface = {surface, TDestroySurface{display}};
  const bool versioned = version >= 15 || HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_create_context");
  const EGLint gl21[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
  const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, versioned ? gl21 : nullptr);
  if (context == EGL_NO_CONTEXT) return nullptr;
  objects->context = {context, TDestroyContext{display}};
  if (!eglMakeCurrent(display, surface, surface, context)) return nullptr;

  std::unique_ptr<TEglWindowContext> made(new TEglWindowContext(std::move(objects)));
  made->keepsBackBuffer_ = KeepCurrentBackBuffer();
  made->shared_ = std::move(shared);
  return made;
}

void TEglWindowContext::DropSharedImage() { shared_.reset(); }

bool TEglWindowContext::FollowWindowSize() {
  TObjects& o = *objects_;
  const EGLDisplay display = o.display.get();
  // EGL makes one surface a window at a time: the old one goes first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  o.surface.reset();
  const EGLSurface surface = eglCreateWindowSurface(display, o.config, o.window, nullptr);
  if (surface != EGL_NO_SURFACE) o.surface = {surface, TDestroySurface{display}};
  if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, o.context.get())) {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, o.context.get());
    keepsBackBuffer_ = false;
    return false;
  }
  keepsBackBuffer_ = KeepCurrentBackBuffer();
  return true;
}

bool TEglWindowContext::SetSwapInterval(int interval) {
  return eglSwapInterval(objects_->display.get(), interval) == EGL_TRUE;
}

bool TEglWindowContext::ShowParts(int windowW, int windowH, const std::vector<TPart>& parts) {
  if (sharedRefused_ || parts.empty()) return false;
  if (!readsChecked_) {
    readsChecked_ = true;
    if (!TSharedImage::CurrentContextCanFill()) {
      shared_.reset();
      sharedRefused_ = true;
      return false;
    }
  }
  for (const TPart& p : parts)
    if (p.X < 0 || p.Y < 0 || p.W <= 0 || p.H <= 0 || p.X + p.W > windowW || p.Y + p.H > windowH) return false;
  if (!shared_ || !shared_->Fits(windowW, windowH)) {
    shared_.reset();
    shared_ = TSharedImage::Create(objects_->x11, objects_->window, objects_->visual, objects_->depth, windowW, windowH);
    if (!shared_) {
      sharedRefused_ = true;
      return false;
    }
  }
  shared_->Show(parts);
  return true;
}

void TEglWindowContext::SwapBuffers() { eglSwapBuffers(objects_->display.get(), objects_->surface.get()); }

}  // namespace plat::detail
