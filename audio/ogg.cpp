/*
 * Decodes Ogg Vorbis on demand, either from a file that can be rewound or from a server connection
 * that cannot; a non-null Socket marks the second kind. Load and FromIceReply attach the stream
 * and then call StartDecoder, which fixes the frame size that Decode and FillBuffer count in.
 * FillBuffer advances STREAM_POS and, at the end of the data, uses Stop to rewind and build a new
 * decoder. A connection has STREAM_SIZE 0, and its playback ends when the data runs out.
 */
#include "audio/ogg.h"

#include <climits>
#include <cstring>

#include "audio/audiohost.h"
#include "platform/io/stream.h"
#include "platform/sound/netstream.h"
#include "platform/sound/oggdecoder.h"

namespace ambrix {

TOGGStream::TOGGStream() = default;
TOGGStream::~TOGGStream() = default;

bool TOGGStream::StartDecoder() {
  // Socket has to be set before this call: it affects how the decoder is opened and whether rate
  // and length are taken from it.
  ogg = plat::TOggDecoder::Open(*stream, !Socket);
  if (!ogg || ogg->Channels() > 2) {
    ogg.reset();
    return false;
  }
  frameBytes_ = 2 * ogg->Channels();
  STREAM_FORMAT = ogg->Channels() == 1 ? FORMAT_MONO16 : FORMAT_STEREO16;
  if (!Socket) {
    SAMPLE_RATE = ogg->Rate();
    int64_t total = ogg->TotalFrames();
    // STREAM_SIZE is an int, so a longer file is capped at INT_MAX frames.
    STREAM_SIZE = static_cast<int>(total > INT_MAX ? INT_MAX : total);
  }
  return true;
}

std::shared_ptr<TOGGStream> TOGGStream::Load(const TMusicUrl& url) {
  auto file = url.Open();
  if (!file) return nullptr;
  auto source = std::make_shared<TOGGStream>();
  source->stream = file;
  if (!source->StartDecoder()) return nullptr;
  return source;
}

size_t TOGGStream::Decode(uint8_t* buffer, size_t bytes) {
  // Only whole frames are decoded: a request for 10 bytes of stereo becomes 8.
  bytes -= bytes % static_cast<size_t>(frameBytes_);
  if (!ogg || bytes == 0) return 0;
  size_t got = ogg->Read(buffer, bytes);
  return got - got % static_cast<size_t>(frameBytes_);
}

int TOGGStream::FillBuffer(uint8_t* buffer, int bytes) {
  if (bytes <= 0) return 0;
  // Whatever the decoder does not fill stays silent.
  std::memset(buffer, 0, static_cast<size_t>(bytes));
  int done = 0;
  bool wrapped = false;  // a loop restart in this call that has produced nothing yet
  while (done < bytes) {
    int want = bytes - done;
    int64_t left = static_cast<int64_t>(STREAM_SIZE - STREAM_POS) * frameBytes_;
    if (STREAM_SIZE == 0 || left > want) {
      int got = static_cast<int>(Decode(buffer + done, static_cast<size_t>(want)));
      STREAM_POS += got / frameBytes_;
      done += got;
      if (got > 0) wrapped = false;
      // A remainder smaller than one frame cannot be filled, so reaching the last whole frame
      // counts as done.
      if (got >= want - want % frameBytes_) break;
      // The data ended before its stated length, or could not be decoded.
    } else {
      // With 100 stereo frames left and a 1000-byte buffer, 400 bytes come from the end; a looping
      // source then restarts and supplies the other 600 from its beginning.
      int rest = left > 0 ? static_cast<int>(left) : 0;
      int got = static_cast<int>(Decode(buffer + done, static_cast<size_t>(rest)));
      STREAM_POS += got / frameBytes_;
      done += got;
      if (got > 0) wrapped = false;
    }
    // The end: a looping file source starts again, unless the last restart
    // produced nothing (then it would never fill the buffer).
    if (STREAM_LOOP == 1 && !Socket && !wrapped) {
      Stop();
      wrapped = true;
      // Stop can fail to build a new decoder, and then playback ends below.
      if (ogg) continue;
    }
    PlayStatus = 0;
    Stop();
    break;
  }
  return 0;
}

void TOGGStream::Stop() {
  if (Socket) return;
  // The decoder was opened on this stream, so it goes before the stream is moved; the new one has
  // to read the Ogg headers again from the start.
  ogg.reset();
  if (!stream) return;
  stream->Seek(0);
  STREAM_POS = 0;
  StartDecoder();
}

void TOGGStream::Free() {
  ogg.reset();
  if (stream) stream->Close();
  if (Socket) Socket->Close();
}

namespace {

// Bounds of the reply header: no server can make the parse run long.
constexpr size_t kMaxLine = 4096;
constexpr int kMaxLines = 64;

// A host or path that would end the request line or start a new one.
bool UnsafeText(const std::string& s) {
  // The bound 0x20 covers the space, CR and LF. Reading the bytes as unsigned keeps those from
  // 0x80 up from turning negative and being refused.
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return true;
  return false;
}

// One header line without its end; false when the line is too long or the
// connection ended first.
bool ReadHeaderLine(TStream& s, std::string& line) {
  line.clear();
  char c;
  // Reading one byte at a time leaves the sound data after the header untouched for the decoder.
  while (s.Read(&c, 1) == 1) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    if (line.size() >= kMaxLine) return false;
    line += c;
  }
  return false;
}

// Leading blanks, an optional sign, then decimal digits up to the first other character.
int TextToInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Digits are taken only while value is below 100000000, so the result has at most nine digits
  // and fits an int.
  long value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < 100000000) value = value * 10 + (s[i++] - '0');
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::shared_ptr<TOGGStream> TOGGStream::OpenIceStream(const std::string& host, const std::string& path, int port) {
  return OpenIceStream(host, path, port, plat::TNetLimits{});
}

std::shared_ptr<TOGGStream> TOGGStream::OpenIceStream(const std::string& host, const std::string& path, int port,
                                                      const plat::TNetLimits& limits) {
  if (host.size() > 255 || path.size() > 2048 || UnsafeText(host) || UnsafeText(path)) return nullptr;
  std::shared_ptr<TStream> connection = plat::OpenTcpStream(host, port, limits);
  if (!connection) {
    AudioHost().Notice("Unable to connect");
    return nullptr;
  }
  std::string request = "GET /" + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  // A partly sent request is treated as a failure.
  if (connection->Write(request.data(), request.size()) != request.size()) return nullptr;
  return FromIceReply(connection);
}

std::shared_ptr<TOGGStream> TOGGStream::FromIceReply(const std::shared_ptr<TStream>& connection) {
  int rate = 0, channels = 2;
  std::string line;
  for (int n = 0;; ++n) {
    // The blank line that closes the header has to be among the first kMaxLines lines.
    if (n >= kMaxLines || !ReadHeaderLine(*connection, line)) return nullptr;
    if (line.empty()) break;
    if (line.find("ice-audio-info") == std::string::npos) continue;
    size_t at = line.find("samplerate=");
    // The 11 skips "samplerate=" itself. Up to five characters follow, and parsing stops at the
    // first non-digit, so "8000;" gives 8000.
    if (at != std::string::npos) rate = TextToInt(line.substr(at + 11, 5));
    at = line.find("channels=");
    if (at != std::string::npos) channels = TextToInt(line.substr(at + 9, 1));
  }
  // The rate starts at 0, so a header without one fails here, while a missing channel count falls
  // back to 2. The channel count is only checked; the decoder supplies the real one.
  if (rate <= 0 || channels <= 0) return nullptr;

  auto source = std::make_shared<TOGGStream>();
  source->Socket = connection;
  source->stream = connection;
  source->SAMPLE_RATE = rate;
  source->STREAM_SIZE = 0;
  if (!source->StartDecoder()) return nullptr;
  return source;
}

std::shared_ptr<TMusic> Ambrix_Loader_Ogg(const TMusicUrl& url) { return TOGGStream::Load(url); }

void ogg_ogg() {
  static bool done = false;
  if (done) return;
  done = true;
  music_music();
  AmbrixLoader::Create(Ambrix_Loader_Ogg, "Ogg Vorbis \".ogg\"", "ogg");
}

}  // namespace ambrix
