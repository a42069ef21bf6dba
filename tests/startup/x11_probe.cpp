// tarnwick_x11_probe: what the test's X server shows, for end-to-end tests.
//   list                 one line per mapped top-level window: "ID WIDTH HEIGHT NAME"
//                        (the UTF-8 name, as a window manager would show it)
//   shows ID FONT TEXT   exit status 0 when the window shows TEXT drawn in the
//                        core X font FONT (an XLFD pattern): the text is drawn
//                        here with that font and looked for, pixel for pixel,
//                        in the window's image
//   state ID add|remove NAME...
//                        asks the window manager to add or remove the states
//                        NAME (_NET_WM_STATE_FULLSCREEN, ...) of the window,
//                        as a pager or a key binding would
//   geometry ID          "X Y WIDTH HEIGHT": the window's place on the screen
//                        (inside a window manager's frame too) and size
//   managed ID           exit status 0 when a window manager has taken the
//                        window into a frame of its own
//   answer ID X Y W H [EVERY [FOR]]
//                        a click where the pointer is, once the window's
//                        rectangle (X, Y, W, H) holds still (the left button
//                        pressed through the X test extension, released 30 ms
//                        later): "MS", the milliseconds from the press until
//                        the rectangle first showed something else, read
//                        every EVERY ms (10 when not given); "-1" when it had
//                        not changed after 60 s. With FOR the rectangle goes
//                        on being read that many ms from the press, as a
//                        screen recorder would
//   cursor [PAM]         "X Y OPAQUE": where the pointer is on the screen and
//                        how many pixels of the pointer's picture shown there
//                        are not transparent (0 for a hidden pointer); with
//                        PAM, that picture is written there (RGB_ALPHA), its
//                        top-left corner at the place "X Y" names (a
//                        screenshot of the server leaves the pointer out)
// The X11 message box names its window in the locale's encoding, which
// xdotool's name search cannot read; this reads the UTF-8 name itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string WindowName(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (name.empty()) {
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
      name = plain;
      XFree(plain);
    }
  }
  return name;
}

int List(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 1;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    std::printf("%lu %d %d %s\n", children[i], attributes.width, attributes.height,
                WindowName(display, children[i]).c_str());
  }
  if (children) XFree(children);
  return 0;
}

// Which pixels of an image differ from its top-left pixel (the background).
std::vector<bool> Ink(XImage* image) {
  std::vector<bool> ink(static_cast<size_t>(image->width) * image->height);
  const unsigned long background = XGetPixel(image, 0, 0);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      ink[static_cast<size_t>(y) * image->width + x] = XGetPixel(image, x, y) != background;
  return ink;
}

int Shows(Display* display, Window window, const char* font, const char* text) {
  char** missing = nullptr;
  int missingCount = 0;
  char* fallback = nullptr;
  XFontSet fontSet = XCreateFontSet(display, font, &missing, &missingCount, &fallback);
  if (missing) XFreeStringList(missing);
  if (!fontSet) {
    std::fprintf(stderr, "no font %s\n", font);
    return 2;
  }
  const int length = static_cast<int>(std::strlen(text));
  XRectangle inkBox, logical;
  XmbTextExtents(fontSet, text, length, &inkBox, &logical);
  // The text drawn on a plain background, cut to its ink.
  const int w = inkBox.width + 2, h = inkBox.height + 2;
  const int depth = DefaultDepth(display, DefaultScreen(display));
  Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                static_cast<unsigned>(depth));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
  XmbDrawString(display, pixmap, fontSet, gc, 1 - inkBox.x, 1 - inkBox.y, text, length);
  XImage* drawn = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
  XWindowAttributes attributes;
  if (!drawn || !XGetWindowAttributes(display, window, &attributes)) return 2;
  XImage* shown = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!shown) return 2;
  const std::vector<bool> want = Ink(drawn), have = Ink(shown);
  int found = 1;
  for (int oy = 0; found && oy + h <= shown->height; ++oy)
    for (int ox = 0; found && ox + w <= shown->width; ++ox) {
      bool same = true;
      for (int y = 0; same && y < h; ++y)
        for (int x = 0; same && x < w; ++x)
          same = want[static_cast<size_t>(y) * w + x] == have[static_cast<size_t>(oy + y) * shown->width + ox + x];
      if (same) found = 0;
    }
  XDestroyImage(drawn);
  XDestroyImage(shown);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  XFreeFontSet(display, fontSet);
  return found;
}

// The window manager's protocol takes two states a message.
int ChangeStates(Display* display, Window window, bool add, int count, char** names) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  for (int i = 0; i < count; i += 2) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, names[i], False));
    event.xclient.data.l[2] = i + 1 < count ? static_cast<long>(XInternAtom(display, names[i + 1], False)) : 0;
    event.xclient.data.l[3] = 2;  // from a pager or the like, which the window manager obeys
    if (!XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                    &event))
      return 1;
  }
  XSync(display, False);
  return 0;
}

int Geometry(Display* display, Window window) {
  XWindowAttributes attributes;
  Window child;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return 1;
  std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
  return 0;
}

int Managed(Display* display, Window window) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 2;
  if (children) XFree(children);
  return parent != root ? 0 : 1;
}

int PointerPicture(Display* display, const char* pamPath) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 2;
  long opaque = 0;
  const size_t count = static_cast<size_t>(image->width) * image->height;
  for (size_t i = 0; i < count; ++i)
    if ((image->pixels[i] >> 24) & 0xff) ++opaque;
  std::printf("%d %d %ld\n", image->x - image->xhot, image->y - image->yhot, opaque);
  int status = 0;
  if (pamPath) {
    if (FILE* out = std::fopen(pamPath, "wb")) {
      std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", image->width,
                   image->height);
      // Each pixel is premultiplied ARGB in a long.
      for (size_t i = 0; i < count; ++i) {
        const unsigned long p = image->pixels[i];
        const unsigned a = (p >> 24) & 0xff;
        auto plain = [a](unsigned c) { return a ? std::min(255u, c * 255 / a) : 0u; };
        const unsigned char rgba[4] = {static_cast<unsigned char>(plain((p >> 16) & 0xff)),
                                       static_cast<unsigned char>(plain((p >> 8) & 0xff)),
                                       static_cast<unsigned char>(plain(p & 0xff)), static_cast<unsigned char>(a)};
        std::fwrite(rgba, 1, 4, out);
      }
      status = std::fclose(out) == 0 ? 0 : 2;
    } else {
      status = 2;
    }
  }
  XFree(image);
  return status;
}

// The rectangle's pixels as the window shows them now.
std::vector<unsigned long> Pixels(Display* display, Window window, int x, int y, int w, int h) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

int Answer(Display* display, Window window, int x, int y, int w, int h, int every, int readFor) {
  using Clock = std::chrono::steady_clock;
  // The press waits until the rectangle holds still over two reads (for 5 s
  // at most), so that the change timed is the click's.
  std::vector<unsigned long> before = Pixels(display, window, x, y, w, h);
  for (int read = 0; read < 500; ++read) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<unsigned long> now = Pixels(display, window, x, y, w, h);
    if (now == before) break;
    before = std::move(now);
  }
  if (before.empty()) return 2;
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  const Clock::time_point press = Clock::now();
  bool released = false;
  long answer = -1;
  for (long ms = 0; ms < 60000; ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - press).count()) {
    if (!released && ms >= 30) {
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      released = true;
    }
    if (Pixels(display, window, x, y, w, h) != before) {
      answer = ms;
      break;
    }
    std::this_thread::sleep_until(press + std::chrono::milliseconds((ms / every + 1) * every));
  }
  // Read on as asked: the release is sent while the server is kept busy.
  const auto since = [press] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - press).count();
  };
  for (long ms = since(); ms < readFor; ms = since()) {
    if (!released && ms >= 30) {
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      released = true;
    }
    Pixels(display, window, x, y, w, h);
    std::this_thread::sleep_until(press + std::chrono::milliseconds((ms / every + 1) * every));
  }
  if (!released) {
    std::this_thread::sleep_until(press + std::chrono::milliseconds(30));
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
  }
  XSync(display, False);
  std::printf("%ld\n", answer);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "list") == 0)
    status = List(display);
  else if (argc == 5 && std::strcmp(argv[1], "shows") == 0)
    status = Shows(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), argv[3], argv[4]);
  else if (argc == 3 && std::strcmp(argv[1], "geometry") == 0)
    status = Geometry(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  else if (argc == 3 && std::strcmp(argv[1], "managed") == 0)
    status = Managed(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  else if (argc >= 7 && argc <= 9 && std::strcmp(argv[1], "answer") == 0)
    status = Answer(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                    std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                    argc >= 8 ? std::max(std::atoi(argv[7]), 1) : 10, argc == 9 ? std::atoi(argv[8]) : 0);
  else if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "cursor") == 0)
    status = PointerPicture(display, argc == 3 ? argv[2] : nullptr);
  else if (argc >= 5 && std::strcmp(argv[1], "state") == 0 &&
           (std::strcmp(argv[3], "add") == 0 || std::strcmp(argv[3], "remove") == 0))
    status = ChangeStates(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)),
                          std::strcmp(argv[3], "add") == 0, argc - 4, argv + 4);
  else
    std::fprintf(stderr, "usage: %s list | shows WINDOW-ID FONT TEXT | geometry WINDOW-ID | managed WINDOW-ID | answer WINDOW-ID X Y W H [EVERY-MS [FOR-MS]] | cursor [PAM] | state WINDOW-ID add|remove NAME...\n", argv[0]);
  XCloseDisplay(display);
  return status;
}
