#include "platform/window/egl_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

namespace plat::detail {
namespace {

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

}  // namespace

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
};

TEglWindowContext::TEglWindowContext(std::unique_ptr<TObjects> objects) : objects_(std::move(objects)) {}

TEglWindowContext::~TEglWindowContext() {
  eglMakeCurrent(objects_->display.get(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  objects_.reset();
  eglReleaseThread();
}

std::unique_ptr<TEglWindowContext> TEglWindowContext::Create(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* x11 = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x11, xWindow, &attributes)) return nullptr;

  auto objects = std::make_unique<TObjects>();
  int version = 0;
  const EGLDisplay display = OpenDisplay(x11, XScreenNumberOfScreen(attributes.screen), version);
  if (display == EGL_NO_DISPLAY) return nullptr;
  objects->display.reset(display);
  EGLConfig config;
  if (!eglBindAPI(EGL_OPENGL_API) || !ChooseConfig(display, XVisualIDFromVisual(attributes.visual), config))
    return nullptr;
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
  return made;
}

bool TEglWindowContext::SetSwapInterval(int interval) {
  return eglSwapInterval(objects_->display.get(), interval) == EGL_TRUE;
}

void TEglWindowContext::SwapBuffers() { eglSwapBuffers(objects_->display.get(), objects_->surface.get()); }

}  // namespace plat::detail
