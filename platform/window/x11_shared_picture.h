#pragma once
// A picture in memory shared with the X server (its shared-memory extension):
// pixels go between it and a window without passing through the connection.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <functional>
#include <memory>

namespace plat {

// Sends what `request` asks of the X server (true when it sent it) and waits
// for the answer; false when the server refused it, without the error ending
// the program.
bool XRequestAccepted(Display* x11, const std::function<bool()>& request);

class TX11SharedPicture {
 public:
  // A picture of the size given, for windows of the visual and depth; null
  // where the server cannot share memory with the program (a server on
  // another machine) or refuses the segment.
  static std::unique_ptr<TX11SharedPicture> Create(Display* x11, Visual* visual, int depth, int width, int height);
  ~TX11SharedPicture();
  TX11SharedPicture(const TX11SharedPicture&) = delete;
  TX11SharedPicture& operator=(const TX11SharedPicture&) = delete;

  XImage* Image() const { return image_; }
  // Has the server copy the drawable's top-left corner into the picture;
  // false when it refused (the drawable is gone, or smaller than the picture).
  bool Read(Drawable drawable);

 private:
  explicit TX11SharedPicture(Display* x11) : x11_(x11) { segment_.shmid = -1; }

  Display* x11_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
};

}  // namespace plat
