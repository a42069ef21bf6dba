#pragma once
// The window's OpenGL context made straight through EGL on an X11 window
// (part of the window library, not for the game). SDL's own GL path on X11
// first makes a GLX probe window and context even when asked for EGL; that
// costs start-up time and keeps a second software renderer alive.
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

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
  // Makes the window surface again, so that its buffers take the window's
  // size now (a present of the driver's own may not take it); its pixels
  // are lost. False when no surface could be made: the context then draws
  // nowhere.
  bool FollowWindowSize();
  // False when the driver refused the interval.
  bool SetSwapInterval(int interval);
  void SwapBuffers();
  // A rectangle of the window (pixels, top-based).
  struct TPart {
    int X = 0, Y = 0, W = 0, H = 0;
  };
  // Shows rectangles of the back buffer (inside the window, which is
  // windowW x windowH) on the window and leaves the back buffer as it is,
  // where the X server shares memory with us; false (nothing shown) where it
  // cannot. For a software renderer only: it reads the pixels back.
  bool ShowParts(int windowW, int windowH, const std::vector<TPart>& parts);
  // Lets go of what ShowParts would use, on a renderer that has no use for it.
  void DropSharedImage();

 private:
  struct TObjects;
  class TSharedImage;
  explicit TEglWindowContext(std::unique_ptr<TObjects> objects);
  std::unique_ptr<TObjects> objects_;
  std::unique_ptr<TSharedImage> shared_;
  bool sharedRefused_ = false;
  bool readsChecked_ = false;  // whether GL can read the back buffer as ShowParts needs
  bool keepsBackBuffer_ = false;
};

// Starts the EGL driver on a worker thread: a display of no window system,
// initialised there, loads the driver and readies it, so that the window's
// own display comes up at once. Nothing where EGL offers no such display, or
// while an earlier start is not ended yet.
void StartDriverWarmUp();
// Waits for the worker and lets go of its display (made current nowhere).
void EndDriverWarmUp();

// Waits until the X server has handled every request sent to it on the
// window's connection (the window's picture is the one last sent).
void SyncWindowSystem(SDL_Window* window);

// Sleeps up to ms, ending as soon as the window's X or Wayland connection has
// an event for it. Sleeps the whole time under any other driver. True when
// it slept the whole time and nothing came on the connection; false when
// something came, a signal cut the wait short, or it could not watch.
bool WaitWindowSystem(SDL_Window* window, int ms);

// True when the event is the window manager changing the X11 window's
// states (_NET_WM_STATE).
bool IsWindowStateChange(SDL_Window* window, const SDL_SysWMmsg& msg);
// True when the window manager holds the X11 window full screen.
bool WindowManagerFullScreen(SDL_Window* window);

// Asks the EGL window surface current on this thread to keep its back buffer
// through a swap; true when it will.
bool KeepCurrentBackBuffer();

}  // namespace plat::detail
