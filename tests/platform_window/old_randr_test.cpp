// An X server whose RandR is older than 1.3, as some VNC servers have: the
// window opens and the game goes on, where a request that server does not
// know would bring an X error, and Xlib's handler would end the process.
//
// The test stands between the window and its X server (Xvfb, whose RandR is
// new) and makes that server look old: RandR's version query is answered
// with 1.1, and RandR's requests from 1.2 on are passed on as one the server
// does not know, which it refuses with an error as an old server would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/window_internal.h"
#include "tests/support/test_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace plat {
namespace {

uint32_t Get16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t Get32(const std::string& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
size_t Pad4(size_t n) { return (n + 3) & ~size_t{3}; }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Serves an X display, passing every connection on to the real server and
// making its RandR look like version 1.1. Little-endian clients only (those
// of this machine); anything else is passed on untouched.
class TOldRandrServer {
 public:
  TOldRandrServer(std::string serverSocket, int randrOpcode) : server_(std::move(serverSocket)), randr_(randrOpcode) {}
  ~TOldRandrServer() {
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : pumps_) t.join();
    for (int fd : sockets_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }

  // Listens as a display of its own: its name (":N"), or "" when no socket
  // could be made. The socket is an abstract one (Xlib looks there first),
  // which goes with the process however it ends, at a number above those
  // the tests take for displays with no server.
  std::string Listen() {
    for (int number = 1000 + getpid() % 4000, tries = 0; tries < 200; ++number, ++tries) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return {};
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      path.copy(addr.sun_path + 1, path.size());  // an abstract name starts with a zero byte
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0 && ::listen(fd, 8) == 0) {
        listener_ = fd;
        acceptor_ = std::thread([this] { Accept(); });
        return ":" + std::to_string(number);
      }
      ::close(fd);
    }
    return {};
  }

 private:
  void Accept() {
    for (;;) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, server_.c_str(), sizeof addr.sun_path - 1);
      std::lock_guard<std::mutex> lock(mutex_);
      sockets_.push_back(client);
      sockets_.push_back(server);
      if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::shutdown(client, SHUT_RDWR);
        continue;
      }
      auto asked = std::make_shared<TAsked>();
      pumps_.emplace_back([this, client, server, asked] { Requests(client, server, *asked); });
      pumps_.emplace_back([client, server, asked] { Replies(server, client, *asked); });
    }
  }

  // The sequence numbers of a connection's RandR version queries.
  struct TAsked {
    std::mutex mutex;
    std::set<uint32_t> sequences;
  };

  // Client to server: the connection set-up, then requests.
  void Requests(int from, int to, TAsked& asked) const {
    std::string buf;
    bool setUp = false, ours = true;
    uint32_t sequence = 0;
    char chunk[65536];
    for (ssize_t n; (n = ::read(from, chunk, sizeof chunk)) > 0;) {
      buf.append(chunk, static_cast<size_t>(n));
      size_t at = 0;
      while (ours) {
        const size_t left = buf.size() - at;
        if (!setUp) {
          if (left < 12) break;
          ours = buf[at] == 'l';
          const size_t size = 12 + Pad4(Get16(buf, at + 6)) + Pad4(Get16(buf, at + 8));
          if (left < size) break;
          setUp = true;
          at += size;
          continue;
        }
        if (left < 4) break;
        size_t size = Get16(buf, at + 2) * size_t{4};
        if (size == 0) {  // a big request: its length follows
          if (left < 8) break;
          size = Get32(buf, at + 4) * size_t{4};
        }
        if (size < 4 || left < size) break;
        ++sequence;
        if (static_cast<uint8_t>(buf[at]) == randr_) {
          const uint8_t minor = static_cast<uint8_t>(buf[at + 1]);
          if (minor == 0) {
            std::lock_guard<std::mutex> lock(asked.mutex);
            asked.sequences.insert(sequence & 0xFFFF);
          } else if (minor > 5) {
            buf[at + 1] = static_cast<char>(255);  // no request of any RandR
          }
        }
        at += size;
      }
      if (!ours) at = buf.size();
      if (!WriteAll(to, buf.data(), at)) break;
      buf.erase(0, at);
    }
    ::shutdown(to, SHUT_WR);
  }

  // Server to client: the set-up's answer, then replies, errors and events.
  static void Replies(int from, int to, TAsked& asked) {
    std::string buf;
    bool setUp = false;
    char chunk[65536];
    for (ssize_t n; (n = ::read(from, chunk, sizeof chunk)) > 0;) {
      buf.append(chunk, static_cast<size_t>(n));
      size_t at = 0;
      for (;;) {
        const size_t left = buf.size() - at;
        if (!setUp) {
          if (left < 8) break;
          const size_t size = 8 + Get16(buf, at + 6) * size_t{4};
          if (left < size) break;
          setUp = true;
          at += size;
          continue;
        }
        if (left < 32) break;
        const uint8_t type = static_cast<uint8_t>(buf[at]) & 0x7F;
        size_t size = 32;
        if (type == 1 || type == 35) size += Get32(buf, at + 4) * size_t{4};  // a reply, a generic event
        if (left < size) break;
        if (type == 1) {
          std::lock_guard<std::mutex> lock(asked.mutex);
          if (asked.sequences.erase(Get16(buf, at + 2)) > 0) {
            Put32(buf, at + 8, 1);   // major version
            Put32(buf, at + 12, 1);  // minor version
          }
        }
        at += size;
      }
      if (!WriteAll(to, buf.data(), at)) break;
      buf.erase(0, at);
    }
    ::shutdown(to, SHUT_WR);
  }

  std::string server_;
  int randr_;
  int listener_ = -1;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> sockets_;
  std::vector<std::thread> pumps_;
};

int g_xErrors = 0;
int CountError(::Display*, XErrorEvent*) {
  ++g_xErrors;
  return 0;
}

TEST(OldRandR, TheWindowOpensAndTheGameGoesOn) {
  const std::string real = testsupport::EnsureDisplay();
  if (real.empty()) GTEST_SKIP() << "no X server";
  int randr = 0, event = 0, error = 0;
  {
    ::Display* x11 = XOpenDisplay(real.c_str());
    ASSERT_NE(x11, nullptr);
    const bool has = XQueryExtension(x11, "RANDR", &randr, &event, &error);
    XCloseDisplay(x11);
    if (!has) GTEST_SKIP() << "the test's X server has no RandR";
  }
  TOldRandrServer server("/tmp/.X11-unix/X" + real.substr(1), randr);
  const std::string fake = server.Listen();
  ASSERT_FALSE(fake.empty());

  // Through it the server looks old: RandR 1.1, and a request of 1.3 brings
  // an error.
  {
    ::Display* x11 = XOpenDisplay(fake.c_str());
    ASSERT_NE(x11, nullptr);
    int major = 0, minor = 0;
    ASSERT_TRUE(XRRQueryVersion(x11, &major, &minor));
    EXPECT_EQ(major * 100 + minor, 101);
    auto* previous = XSetErrorHandler(CountError);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x11, DefaultRootWindow(x11));
    XSync(x11, False);
    XSetErrorHandler(previous);
    EXPECT_EQ(resources, nullptr);
    EXPECT_EQ(g_xErrors, 1);
    if (resources) XRRFreeScreenResources(resources);
    XCloseDisplay(x11);
  }

  setenv("DISPLAY", fake.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(AppInit());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  // An X error is counted here (the game's own handler would only note it
  // for the log), so that the test fails and says so.
  g_xErrors = 0;
  auto* before = XSetErrorHandler(CountError);
  ASSERT_TRUE(OpenGraphics(800, 600, 0, 60, "Tarnwick old RandR"));
  SDL_Window* window = SDL_GetWindowFromID(detail::CurrentWindowID());
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(detail::XServerIsXWayland(window));
  int x = 0, y = 0;
  PointerInWindow(x, y);  // the game's own way to that question
  ClearWindow(0, 0, 0);
  Flip(false);
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_EQ(g_xErrors, 0) << "an X error, which ends the game";
  XSetErrorHandler(before);
  CloseGraphics();
  AppShutdown();
}

}  // namespace
}  // namespace plat
