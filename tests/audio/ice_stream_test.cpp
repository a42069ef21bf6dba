// The internet-radio reader against a one-shot server on the loopback address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "audio/audiohost.h"
#include "audio/ogg.h"
#include "platform/sound/netstream.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/fake_hosts.h"

using namespace audiotest;
using ambrix::TOGGStream;

namespace {

// Accepts one connection on 127.0.0.1, reads the request, sends the reply,
// waits (bounded) for the client to hang up, and stops by itself.
class TOneShotServer {
 public:
  // The socket is already listening when the constructor returns, so a client may connect at once,
  // even before the thread reaches accept. With answer false the request is read but nothing is
  // sent back.
  explicit TOneShotServer(std::string reply, bool answer = true) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0 here, so the system picks a free one; getsockname then reads
    // back which.
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listener_, 1);
    // The thread is started in the body, when request_, declared after thread_, already exists. It
    // uses this, so the server must stay where it was built.
    thread_ = std::thread([this, reply = std::move(reply), answer] {
      pollfd p{listener_, POLLIN, 0};
      // Bounded, so a test whose client never connects still gets through the join in the
      // destructor.
      if (poll(&p, 1, 5000) != 1) return;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      char buf[1024];
      // The request may come in several pieces, so reading goes on until the blank line that ends
      // it. The size is checked before each read, so it can pass 8192 by up to 1023 bytes.
      while (request_.find("\r\n\r\n") == std::string::npos && request_.size() < 8192) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 5000) != 1) break;
        ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) break;
        request_.append(buf, static_cast<size_t>(n));
      }
      // A client that refuses the reply may have hung up already; without MSG_NOSIGNAL the send
      // could then end the whole test program with SIGPIPE.
      if (answer) send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      pollfd q{fd, POLLIN, 0};
      poll(&q, 1, answer ? 2000 : 1500);  // until the client hangs up, at most this long
      close(fd);
    });
  }
  // The thread polls and accepts on listener_, so it is joined before the socket is closed.
  ~TOneShotServer() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  int Port() const { return port_; }
  // The thread writes request_ without a lock; joining it first makes the read sound. The call
  // blocks until the thread's last wait is over.
  std::string Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string request_;
};

// Each line in info brings its own line end; the "\r\n" added after it is the blank line between
// header and body.
std::string Reply(const std::string& info, const std::vector<uint8_t>& body) {
  std::string r = "HTTP/1.0 200 OK\r\nContent-Type: application/ogg\r\n" + info + "\r\n";
  r.append(body.begin(), body.end());
  return r;
}

const plat::TNetLimits kQuick{2000, 2000, 300};

TEST(IceStream, ReadsRateFromTheHeaderAndDecodesTheBody) {
  TOneShotServer server(
      Reply("ice-audio-info: ice-samplerate=44100;ice-bitrate=128;ice-channels=2\r\n", MakeOgg(2, 44100, 6000)));
  auto ogg = TOGGStream::OpenIceStream("127.0.0.1", "radio/live.ogg", server.Port(), kQuick);
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->SAMPLE_RATE, 44100);
  EXPECT_EQ(ogg->STREAM_SIZE, 0);
  EXPECT_TRUE(ogg->Socket);
  ogg->PlayStatus = 1;
  std::vector<uint8_t> buf(8192);
  int calls = 0;
  // 6000 stereo frames are 24000 bytes, just under three buffers of 8192. The limit of 20 turns a
  // stream that never ends into a failure instead of a hang.
  while (ogg->PlayStatus && calls < 20) {
    ogg->FillBuffer(buf.data(), 8192);
    ++calls;
  }
  EXPECT_EQ(ogg->PlayStatus, 0) << "the stream ends when the server stops sending";
  // The position stays at the frames played; a source loaded from a file goes back to 0 at its
  // end.
  EXPECT_EQ(ogg->STREAM_POS, 6000);
  // Freed before Request, which would otherwise sit out the server's wait of up to 2 s for the
  // hang-up.
  ogg->Free();
  EXPECT_EQ(server.Request(), "GET /radio/live.ogg HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(IceStream, RateIsTheFiveCharactersAfterTheKey) {
  // A four-digit rate leaves "8000;" in the five characters, so the semicolon must not spoil the
  // number.
  TOneShotServer server(Reply("ice-audio-info: ice-samplerate=8000;ice-channels=2\r\n", MakeOgg(2, 8000, 2000)));
  auto ogg = TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick);
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->SAMPLE_RATE, 8000);
}

TEST(IceStream, RefusedAnswers) {
  {
    TOneShotServer server(Reply("icy-name: no audio info\r\n", MakeOgg(2, 44100, 2000)));
    EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick)) << "no sample rate";
  }
  {
    TOneShotServer server(Reply("ice-audio-info: ice-samplerate=44100;ice-channels=0\r\n", {}));
    EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick)) << "no channels";
  }
  {
    // No blank line ends this header, so the reader has to give up by itself.
    std::string endless = "HTTP/1.0 200 OK\r\n";
    for (int i = 0; i < 200; ++i) endless += "X-Filler: " + std::to_string(i) + "\r\n";
    TOneShotServer server(endless);
    EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick)) << "too many header lines";
  }
  {
    TOneShotServer server(std::string(100000, 'a'));
    EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick)) << "an endless line";
  }
  {
    // The connection is accepted and held open for up to 1.5 s, so the client meets silence, not a
    // closed socket.
    TOneShotServer server("", false);
    EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", server.Port(), kQuick)) << "a server that never answers";
  }
}

TEST(IceStream, HostAndPathCannotAddRequestLines) {
  testsupport::TFakeAudio host;
  EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1\r\nX-Evil: 1", "x", 1, kQuick));
  EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x HTTP/1.1\r\nX-Evil: 1", 1, kQuick));
  EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "a\nb", 1, kQuick));
  // A failed connection would have left a notice, as in the next test; an empty list shows that
  // none was tried.
  EXPECT_TRUE(host.Notices.empty()) << "refused before any connection";
}

TEST(IceStream, UnreachableServerGivesTheNotice) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  close(fd);  // nothing listens there now

  testsupport::TFakeAudio host;
  EXPECT_FALSE(TOGGStream::OpenIceStream("127.0.0.1", "x", port, kQuick));
  EXPECT_EQ(host.Notices, (std::vector<std::string>{"Unable to connect"}));
}

}  // namespace
