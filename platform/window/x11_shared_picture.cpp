/*
 * Shares one block of memory between the program and the X server, so that a drawable's pixels can
 * be fetched into an XImage. Create makes image, segment and attachment in that order, Read fills
 * the picture, and the destructor undoes as much as Create reached. Attaching and reading both go
 * through XRequestAccepted, which turns an asynchronous X error into a false result.
 */
#include "platform/window/x11_shared_picture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace plat {
namespace {

// Set by an X error while NoteRefusal is the handler.
bool requestRefused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  requestRefused = true;
  return 0;
}

}  // namespace

bool XRequestAccepted(Display* x11, const std::function<bool()>& request) {
  // Errors of earlier requests reach the previous handler here, so they are not blamed on this
  // request.
  XSync(x11, False);
  requestRefused = false;
  auto previous = XSetErrorHandler(NoteRefusal);
  const bool sent = request();
  // A refusal arrives only once the server has handled the request, so the wait comes before the
  // old handler returns.
  XSync(x11, False);
  XSetErrorHandler(previous);
  return sent && !requestRefused;
}

std::unique_ptr<TX11SharedPicture> TX11SharedPicture::Create(Display* x11, Visual* visual, int depth, int width,
                                                             int height) {
  if (!XShmQueryExtension(x11)) return nullptr;
  std::unique_ptr<TX11SharedPicture> made(new TX11SharedPicture(x11));
  made->image_ = XShmCreateImage(x11, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &made->segment_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!made->image_) return nullptr;
  // Sized by the image's own bytes_per_line, since rows may carry padding.
  made->segment_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(made->image_->bytes_per_line) * height, IPC_CREAT | 0600);
  if (made->segment_.shmid < 0) return nullptr;
  void* memory = shmat(made->segment_.shmid, nullptr, 0);
  if (memory != reinterpret_cast<void*>(-1)) {
    made->segment_.shmaddr = made->image_->data = static_cast<char*>(memory);
    made->segment_.readOnly = False;
    made->attached_ = XRequestAccepted(x11, [&] { return XShmAttach(x11, &made->segment_) != 0; });
  }
  shmctl(made->segment_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  if (!made->attached_) return nullptr;
  return made;
}

TX11SharedPicture::~TX11SharedPicture() {
  if (attached_) {
    XShmDetach(x11_, &segment_);
    XSync(x11_, False);
  }
  if (segment_.shmaddr) shmdt(segment_.shmaddr);
  if (image_) {
    // The pixels were in the segment, which is unmapped by now, so the image gives up its pointer
    // first.
    image_->data = nullptr;
    XDestroyImage(image_);
  }
}

bool TX11SharedPicture::Read(Drawable drawable) {
  return XRequestAccepted(x11_, [&] { return XShmGetImage(x11_, drawable, image_, 0, 0, AllPlanes) != 0; });
}

}  // namespace plat
