// Typed reads and writes shared by every stream, and the in-memory streams.
// Values are put together byte by byte so the layout is little-endian on any host.
#include "platform/io/stream.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

// ---- TStream: typed access ----

void TStream::ReadBytes(void* buf, size_t count) {
  auto* out = static_cast<uint8_t*>(buf);
  size_t done = 0;
  // Read may return fewer bytes than asked, so the loop asks for the rest; only a return of 0
  // throws. Bytes that came before that stay in buf, and the position has moved past them.
  while (done < count) {
    size_t n = Read(out + done, count - done);
    if (n == 0) throw TStreamReadError();
    done += n;
  }
}

namespace {

// The lowest byte comes first: the bytes 0x34, 0x12 give 0x34 | 0x12 << 8 = 0x1234. The inner cast
// widens each byte before the shift, since shifting a plain int by 32 or more is undefined.
template <typename U>
U ReadLittle(TStream& s) {
  uint8_t b[sizeof(U)];
  s.ReadBytes(b, sizeof(U));
  U v = 0;
  for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
  return v;
}

template <typename U>
void WriteLittle(TStream& s, U v) {
  uint8_t b[sizeof(U)];
  for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  s.WriteBytes(b, sizeof(U));
}

}  // namespace

uint8_t TStream::ReadByte() { return ReadLittle<uint8_t>(*this); }
// Signed values are read as the unsigned type of the same width and then converted, which keeps
// the bits: 0xFF, 0xFF is 65535 and becomes -1.
int16_t TStream::ReadShort() { return static_cast<int16_t>(ReadLittle<uint16_t>(*this)); }
uint16_t TStream::ReadUShort() { return ReadLittle<uint16_t>(*this); }
int32_t TStream::ReadInt() { return static_cast<int32_t>(ReadLittle<uint32_t>(*this)); }
uint32_t TStream::ReadUInt() { return ReadLittle<uint32_t>(*this); }
int64_t TStream::ReadLong() { return static_cast<int64_t>(ReadLittle<uint64_t>(*this)); }
// bit_cast keeps the 32 bits as they are; a static_cast would convert the integer's value instead.
float TStream::ReadFloat() { return std::bit_cast<float>(ReadLittle<uint32_t>(*this)); }
double TStream::ReadDouble() { return std::bit_cast<double>(ReadLittle<uint64_t>(*this)); }

std::string TStream::ReadLine() {
  std::string line;
  uint8_t c;
  // The end of the stream also ends the line, so a last line without an end mark is still
  // returned. An empty result can therefore mean an empty line or the end.
  while (Read(&c, 1) == 1) {
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF is one line end; a lone CR ends the line too, and the byte after
      // it belongs to the next line.
      uint8_t next;
      if (Read(&next, 1) == 1 && next != '\n') Seek(Pos() - 1);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::string TStream::ReadString(size_t count) {
  std::string text(count, '\0');
  if (count > 0) ReadBytes(text.data(), count);
  return text;
}

std::vector<uint8_t> TStream::ReadAll() {
  std::vector<uint8_t> bytes;
  // Size only guides the reserve. A stream that reports 0, as a socket does, reserves nothing, and
  // the loop still collects bytes until Read returns 0.
  int64_t left = Size() - Pos();
  if (left > 0) bytes.reserve(static_cast<size_t>(left));
  uint8_t chunk[16384];
  for (;;) {
    size_t n = Read(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void TStream::WriteBytes(const void* buf, size_t count) {
  const auto* in = static_cast<const uint8_t*>(buf);
  size_t done = 0;
  while (done < count) {
    // A failed write can leave part of a value behind: with two bytes of room in a bank, WriteInt
    // stores two, the next Write returns 0 and the exception follows.
    size_t n = Write(in + done, count - done);
    if (n == 0) throw TStreamWriteError();
    done += n;
  }
}

void TStream::WriteByte(uint8_t v) { WriteLittle<uint8_t>(*this, v); }
void TStream::WriteShort(int16_t v) { WriteLittle<uint16_t>(*this, static_cast<uint16_t>(v)); }
void TStream::WriteInt(int32_t v) { WriteLittle<uint32_t>(*this, static_cast<uint32_t>(v)); }
void TStream::WriteLong(int64_t v) { WriteLittle<uint64_t>(*this, static_cast<uint64_t>(v)); }
void TStream::WriteFloat(float v) { WriteLittle<uint32_t>(*this, std::bit_cast<uint32_t>(v)); }
void TStream::WriteDouble(double v) { WriteLittle<uint64_t>(*this, std::bit_cast<uint64_t>(v)); }

void TStream::WriteLine(const std::string& text) {
  WriteString(text);
  WriteBytes("\r\n", 2);
}

void TStream::WriteString(const std::string& text) { WriteBytes(text.data(), text.size()); }

// ---- memory streams ----

namespace {

int64_t Clamp(int64_t pos, size_t size) {
  return std::clamp<int64_t>(pos, 0, static_cast<int64_t>(size));
}

// Reads and writes inside a bank the caller owns; the bank may be resized
// between calls, so its size is looked up every time.
class TBankStream : public TStream {
 public:
  explicit TBankStream(TBank& bank) : bank_(bank) {}
  size_t Read(void* buf, size_t count) override {
    size_t n = std::min(count, Left());
    if (n) std::memcpy(buf, bank_.Buf() + pos_, n);
    pos_ += n;
    return n;
  }
  size_t Write(const void* buf, size_t count) override {
    size_t n = std::min(count, Left());
    if (n) std::memcpy(bank_.Buf() + pos_, buf, n);
    pos_ += n;
    return n;
  }
  bool Eof() const override { return pos_ >= bank_.Size(); }
  int64_t Pos() const override { return static_cast<int64_t>(std::min(pos_, bank_.Size())); }
  int64_t Size() const override { return static_cast<int64_t>(bank_.Size()); }
  int64_t Seek(int64_t pos) override {
    pos_ = static_cast<size_t>(Clamp(pos, bank_.Size()));
    return static_cast<int64_t>(pos_);
  }

 private:
  // pos_ can lie past the end after the bank shrinks, and the test keeps the subtraction from
  // wrapping. With pos_ 80 and size 50, Left is 0 and Pos reports 50; if the bank then grows to
  // 100, reading goes on at 80.
  size_t Left() const { return pos_ < bank_.Size() ? bank_.Size() - pos_ : 0; }
  TBank& bank_;
  size_t pos_ = 0;
};

// Bytes the stream owns, for reading only.
class TReadOnlyMemoryStream : public plat::TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // The 0 makes WriteBytes throw TStreamWriteError for any typed write of at least one byte.
  size_t Write(const void*, size_t) override { return 0; }
};

}  // namespace

size_t plat::TMemoryStream::Read(void* buf, size_t count) {
  size_t n = std::min(count, bytes_.size() - std::min(pos_, bytes_.size()));
  if (n) std::memcpy(buf, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t plat::TMemoryStream::Write(const void* buf, size_t count) {
  if (count == 0) return 0;
  // Writing inside the bytes overwrites them and grows only by what sticks out: size 10, position
  // 8 and count 4 give size 12. Seek clamps to the size, so no gap can arise. buf must not point
  // into bytes_, because the resize may move them.
  if (pos_ + count > bytes_.size()) bytes_.resize(pos_ + count);
  std::memcpy(bytes_.data() + pos_, buf, count);
  pos_ += count;
  return count;
}

int64_t plat::TMemoryStream::Seek(int64_t pos) {
  pos_ = static_cast<size_t>(Clamp(pos, bytes_.size()));
  return static_cast<int64_t>(pos_);
}

std::vector<uint8_t> plat::TMemoryStream::TakeBytes() {
  std::vector<uint8_t> out = std::move(bytes_);
  // A moved-from vector has no guaranteed contents, so it is cleared; the position goes back to 0
  // to match the empty stream.
  bytes_.clear();
  pos_ = 0;
  return out;
}

namespace plat {

std::string StripStreamPrefixes(const std::string& path) {
  static const char* const kPrefixes[] = {"littleendian::", "utf8::"};
  size_t start = 0;
  // Passes repeat until one strips nothing, which allows any order and number. For
  // "UTF8::littleendian::a.txt" the first pass moves start to 6, the second to 20, the third finds
  // nothing and "a.txt" is left. Case is ignored because the path's letters are lowered before
  // comparing.
  for (bool found = true; found;) {
    found = false;
    for (const char* prefix : kPrefixes) {
      size_t len = std::strlen(prefix);
      if (path.size() - start < len) continue;
      bool same = true;
      for (size_t i = 0; i < len && same; ++i)
        same = std::tolower(static_cast<unsigned char>(path[start + i])) == prefix[i];
      if (same) {
        start += len;
        found = true;
      }
    }
  }
  return path.substr(start);
}

namespace {

// Front = asked first. Never destroyed: stores released during static
// destruction still unlink their factories.
std::vector<std::unique_ptr<TStreamFactory>>& Factories() {
  static auto* chain = new std::vector<std::unique_ptr<TStreamFactory>>;
  return *chain;
}

}  // namespace

TStreamFactory* RegisterStreamFactory(std::unique_ptr<TStreamFactory> factory) {
  if (!factory) return nullptr;
  TStreamFactory* raw = factory.get();
  auto& chain = Factories();
  // Inserting at the front makes the latest factory the first asked. The returned pointer stays
  // valid while the chain shifts, until the factory is unregistered.
  chain.insert(chain.begin(), std::move(factory));
  return raw;
}

int UnregisterStreamFactories(const std::function<bool(const TStreamFactory&)>& which) {
  auto& chain = Factories();
  const auto before = chain.size();
  // The predicate runs while the chain is being edited, so it must not register or unregister
  // factories itself.
  std::erase_if(chain, [&](const std::unique_ptr<TStreamFactory>& f) { return which(*f); });
  return static_cast<int>(before - chain.size());
}

// "HTTP::host/a" gives "http" and "host/a", while "maps/a::b" is a plain file because its slash
// comes before the separator. With no slash, find returns npos, which is never below sep. On
// false, proto and rest are left untouched.
bool SplitStreamProtocol(const std::string& path, std::string& proto, std::string& rest) {
  const std::string plain = StripStreamPrefixes(path);
  const size_t sep = plain.find("::");
  // An empty protocol, or one with a folder in it, is part of a file name.
  if (sep == std::string::npos || sep == 0 || plain.find('/') < sep) return false;
  proto = plain.substr(0, sep);
  for (char& c : proto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  rest = plain.substr(sep + 2);
  return true;
}

std::unique_ptr<TStream> OpenProtocolStream(const std::string& path, bool readable, bool writeable) {
  std::string proto, rest;
  if (!SplitStreamProtocol(path, proto, rest)) return nullptr;
  // The url keeps the protocol in its original case; only proto is lower-cased.
  const std::string url = StripStreamPrefixes(path);
  // Indexing, not iterators: a factory may open other streams while it is asked.
  auto& chain = Factories();
  // nullptr from a factory only passes the question on, so the first stream returned wins and
  // later factories are not asked.
  for (size_t i = 0; i < chain.size(); ++i) {
    if (auto stream = chain[i]->CreateStream(url, proto, rest, readable, writeable)) return stream;
  }
  return nullptr;
}

std::unique_ptr<TStream> CreateBankStream(TBank& bank) { return std::make_unique<TBankStream>(bank); }

std::unique_ptr<TStream> CreateMemoryStream(std::vector<uint8_t> bytes) {
  return std::make_unique<TReadOnlyMemoryStream>(std::move(bytes));
}

std::unique_ptr<TMemoryStream> CreateGrowingStream() { return std::make_unique<TMemoryStream>(); }

}  // namespace plat
