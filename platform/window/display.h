#pragma once
// The game's one window: an 800 x 600 logical canvas drawn with OpenGL.
// "Full screen" is a borderless desktop-sized window with the canvas scaled
// and letterboxed; the game still sees an 800 x 600 mode at depth 32.
#include <string>
#include <vector>

namespace plat {

struct TGraphicsMode {
  int Width = 0, Height = 0, Depth = 0, Hz = 0;
};

// The modes the game may ask for (800 x 600 at 32, 24 and 16 bits, 60 Hz).
std::vector<TGraphicsMode> GraphicsModes();
bool GraphicsModeExists(int width, int height, int depth, int hz);

// Starts the graphics driver on a worker thread, for the window opened next:
// a software renderer takes about a tenth of a second to start, which then
// passes while the program does the rest of its start-up. Nothing when the
// window will not come through EGL on X11. Whatever it started is let go once
// that window's context is made (or when the process ends). Called once the
// window system is up: a child forked while the worker holds a lock (as the
// start of the window system may fork one) would hang.
void PrepareGraphicsDriver();

// Opens the window (depth 0 = windowed, else full screen) with an OpenGL
// context current on this thread; closes any window open before. The logical
// canvas is width x height. Returns false when no window could be opened.
// The context takes plain GL 2.1 calls; its viewport is the letterboxed
// canvas. Like any fresh display, it starts with polled input on.
bool OpenGraphics(int width, int height, int depth, int hz, const std::string& title);
void CloseGraphics();
// Switches the open window to windowed (depth 0) or full screen in place: the
// window, its OpenGL context and so every texture stay, and the canvas keeps
// its size. Done where the window system is not X11; there (and when no
// window is open or the mode does not exist) it returns false and changes
// nothing, and OpenGraphics opens a new window in the other mode instead.
// True at once when the window is in that mode already.
bool SwitchFullScreen(int depth);
bool GraphicsOpen();
bool IsFullScreen();
int GraphicsWidth();   // logical size, 0 when closed
int GraphicsHeight();

// A frame loop at rest wakes this often. The logic clock counts such a wait
// whole (TakeRestWait), though a pass is otherwise held to 50 ms of ticks: the
// wake runs the ticks of the whole wait in one pass.
constexpr int kRestPassMs = 90;

// Shows the back buffer. With sync, waits for the vertical blank; where the
// driver does not honour that, waits for the next 60 Hz boundary itself.
void Flip(bool sync);
// A rectangle of the canvas (logical pixels).
struct TCanvasRect {
  int X = 0, Y = 0, W = 0, H = 0;
};
// Flip for a frame that differs from the one on the screen only inside the
// canvas rectangles `parts`, drawn into a back buffer that kept the rest
// (BackBufferKept): where that is cheaper, only those parts are shown.
void FlipChanged(bool sync, const std::vector<TCanvasRect>& parts);
// A present left out because the frame is the one on the screen already: with
// sync, waits as Flip would so that the frame loop keeps its pace; then rests
// restMs more, in the same sleep (a frame loop at rest wakes once a frame).
// At rest (PictureAtRest) it waits at rest instead and books no refresh, so
// that the present answering the input that ends the wait is shown at once.
void SkipFlip(bool sync, int restMs = 0);
// True while the frame loop is at rest: the last frames showed nothing new
// (SkipFlip then waits kRestPassMs a pass) and no input waits.
bool PictureAtRest();
// For a frame loop whose picture, while no input comes, changes only on its
// own and slowly (a pulse, drifting sparkles): false when the next frame is
// due (paceMs after the last present returned, or input waits); else waits
// until it is due, ending at once when input arrives, and returns true. That
// wait is one at rest (TakeRestWait).
bool RestBeforeNextFrame(int paceMs = kRestPassMs);
// The longest wait for a refresh boundary that a present, or one left out,
// has made since the window opened (ms). Input cannot end such a wait, so it
// is never longer than a frame.
int LongestPaceWait();
// The time the frame loop has spent in its waits at rest since the program
// started (ms, by MilliSecs): with no input, how long the game has had
// nothing to do.
long TimeWaitedAtRest();
// How long SkipFlip last slept at rest, as it set the wait (ms; 0 when no
// wait at rest came since the last call): a wait the loop chose, which the
// logic clock counts whole rather than as a stall.
int TakeRestWait();
// True when the back buffer keeps its pixels through a present, so that a
// frame need only draw what changed since the last one.
bool BackBufferKept();
// Tells the OpenGL contexts of successive windows apart: a number of its own
// for the open window's context (current on the thread that opened it), 0
// while no window is open.
unsigned GLContextId();
// Counts what may have spoilt the window's picture (opening, resizing,
// uncovering): a frame is shown again when this changed since it was shown.
unsigned WindowChanges();

// Waits until the window system has taken every drawing request made so far:
// a screenshot then shows the last frame presented. For tests.
void WaitFrameShown();

// Clears the whole window, bars included (the viewport does not limit it).
void ClearWindow(float r, float g, float b);
// Sets the GL viewport back to the letterboxed canvas (after drawing code
// changed it).
void ApplyCanvasViewport();

// The system's pointer over the window (it shows over the bars of the
// letterbox whatever the game asks).
void ShowPointer();
void HidePointer();
// Moves the system's pointer to a logical point; nothing where the window
// system lets no client move it (Wayland: see AppInit).
void MovePointer(int x, int y);

// The window system's driver in use ("x11", "wayland", ...); "" while video
// has not started.
std::string VideoDriver();
// True when the system's pointer is over the open window's picture now, with
// its place there in logical pixels (false with no window, over a bar of the
// letterbox, or where the window system tells that only by a crossing that
// has not come yet).
bool PointerInWindow(int& x, int& y);

// Desktop and window facts (pixels); 0 when unknown.
void DesktopSize(int& width, int& height);
// The window's top-left corner on the desktop (top-based y).
void WindowOrigin(int& x, int& y);
bool WindowHasFocus();
// The window as an integer handle while it has the keyboard focus, else 0.
int ActiveWindowHandle();

// Mapping between window pixels and the logical canvas (letterboxing).
// Exposed for the event translation and for tests.
struct TLetterbox {
  int WindowW = 800, WindowH = 600;  // drawable size in pixels
  int CanvasW = 800, CanvasH = 600;  // logical size
  // Viewport of the canvas inside the window, in window pixels.
  int ViewX = 0, ViewY = 0, ViewW = 800, ViewH = 600;
  bool operator==(const TLetterbox&) const = default;
};
TLetterbox ComputeLetterbox(int windowW, int windowH, int canvasW, int canvasH);
// Window pixel -> logical pixel (truncated toward zero; may lie outside the canvas).
void WindowToLogical(const TLetterbox& lb, int wx, int wy, int& lx, int& ly);
const TLetterbox& CurrentLetterbox();

}  // namespace plat
