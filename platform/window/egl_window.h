#pragma once
// The window's OpenGL context made straight through EGL on an X11 window
// (part of the window library, not for the game). SDL's own GL path on X11
// first makes a GLX probe window and context even when asked for EGL; that
// costs start-up time and keeps a second software renderer alive.
#include <memory>

struct SDL_Window;

namespace plat::detail {

class TEglWindowContext {
 public:
  // A desktop OpenGL 2.1 (or later, compatible) context drawing into the
  // window, current on this thread; null when EGL cannot make one for it
  // (no EGL driver, no desktop OpenGL, no config for the window's visual).
  static std::unique_ptr<TEglWindowContext> Create(SDL_Window* window);
  ~TEglWindowContext();
  TEglWindowContext(const TEglWindowContext&) = delete;
  TEglWindowContext& operator=(const TEglWindowContext&) = delete;

  // True when the back buffer keeps its pixels through a present.
  bool KeepsBackBuffer() const { return keepsBackBuffer_; }
  // False when the driver refused the interval.
  bool SetSwapInterval(int interval);
  void SwapBuffers();

 private:
  struct TObjects;
  explicit TEglWindowContext(std::unique_ptr<TObjects> objects);
  std::unique_ptr<TObjects> objects_;
  bool keepsBackBuffer_ = false;
};

// Asks the EGL window surface current on this thread to keep its back buffer
// through a swap; true when it will.
bool KeepCurrentBackBuffer();

}  // namespace plat::detail
