/*
 * Opens a TCP connection and presents it as a TStream. OpenTcpStream resolves the host on a helper
 * thread, connects with the socket non-blocking so that poll can limit the wait, then makes it
 * blocking again with send and receive timeouts. From there TSocketStream owns the descriptor and
 * closes it. A timeout applies to each wait, not to a whole Read or Write, so a peer that keeps
 * sending a little can make one call last longer.
 */
#include "platform/sound/netstream.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/io/stream.h"

namespace plat {
namespace {

class TSocketStream final : public TStream {
 public:
  explicit TSocketStream(int fd) : fd_(fd) {}
  ~TSocketStream() override { Close(); }

  // Keeps receiving until count bytes are in, so a short result means that the peer closed, a wait
  // ran out or the socket failed. An interrupted call is simply repeated.
  size_t Read(void* buf, size_t count) override {
    if (fd_ < 0 || count == 0) return 0;
    size_t done = 0;
    while (done < count) {
      ssize_t got = recv(fd_, static_cast<char*>(buf) + done, count - done, 0);
      if (got > 0) {
        done += static_cast<size_t>(got);
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        eof_ = true;  // closed by the peer, or the wait ran out
        break;
      }
    }
    pos_ += static_cast<int64_t>(done);
    return done;
  }
  size_t Write(const void* buf, size_t count) override {
    if (fd_ < 0) return 0;
    size_t done = 0;
    while (done < count) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
      // would by default end the program.
      ssize_t sent = send(fd_, static_cast<const char*>(buf) + done, count - done, MSG_NOSIGNAL);
      if (sent > 0) {
        done += static_cast<size_t>(sent);
      } else if (sent < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    return done;
  }
  bool Eof() const override { return eof_ || fd_ < 0; }
  int64_t Pos() const override { return pos_; }
  int64_t Size() const override { return 0; }
  int64_t Seek(int64_t) override { return pos_; }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  int64_t pos_ = 0;
  bool eof_ = false;
};

// getaddrinfo cannot be given a time limit, so it runs on a helper thread
// that is left to finish on its own when the wait runs out.
struct TLookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  addrinfo* result = nullptr;
  ~TLookup() {
    if (result) freeaddrinfo(result);
  }
};

// Copies the first result into one block, with room for the address right behind the struct, so a
// single free releases both. ai_addr must be pointed at that room, since the copied pointer still
// leads into the list that TLookup frees.
addrinfo* CopyFirst(const addrinfo* ai) {
  auto* copy = static_cast<addrinfo*>(calloc(1, sizeof(addrinfo) + sizeof(sockaddr_storage)));
  if (!copy) return nullptr;
  *copy = *ai;
  copy->ai_addr = reinterpret_cast<sockaddr*>(copy + 1);
  std::memcpy(copy->ai_addr, ai->ai_addr, ai->ai_addrlen);
  copy->ai_canonname = nullptr;
  copy->ai_next = nullptr;
  return copy;
}

bool Lookup(const std::string& host, int port, int limitMs, addrinfo*& out) {
  // Shared with the helper thread: whichever side lets go last destroys it and frees the result,
  // so a look-up that ends after the wait ran out still cleans up. host and service are captured
  // by copy for the same reason.
  auto lookup = std::make_shared<TLookup>();
  std::string service = std::to_string(port);
  std::thread([lookup, host, service] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &result) != 0) result = nullptr;
    std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->result = result;
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(lookup->mutex);
  if (!lookup->done.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return lookup->finished; }))
    return false;
  if (!lookup->result) return false;
  out = CopyFirst(lookup->result);
  return out != nullptr;
}

}  // namespace

std::unique_ptr<TStream> OpenTcpStream(const std::string& host, int port, const TNetLimits& limits) {
  if (host.empty() || port <= 0 || port > 65535) return nullptr;
  addrinfo* address = nullptr;
  if (!Lookup(host, port, limits.LookupMs, address)) return nullptr;
  std::unique_ptr<addrinfo, decltype(&free)> keep(address, &free);

  int fd = socket(address->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // The stream takes the descriptor at once, so every failed return below closes it.
  auto stream = std::make_unique<TSocketStream>(fd);
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  if (connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return nullptr;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, limits.ConnectMs) != 1) return nullptr;
    // poll also reports the socket writable when the connection failed; SO_ERROR tells the two
    // apart.
    int error = 0;
    socklen_t len = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return nullptr;
  }
  fcntl(fd, F_SETFL, flags);
  // Milliseconds are split into seconds and microseconds: 2500 gives 2 and 500000. A limit of 0
  // would mean waiting without end.
  timeval wait{limits.ReadMs / 1000, (limits.ReadMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
  return stream;
}

}  // namespace plat
