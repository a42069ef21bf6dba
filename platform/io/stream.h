#pragma once
// Byte streams over files and memory. Binary values are little-endian; floats
// are IEEE 32-bit, doubles 64-bit. Reading past the end throws
// TStreamReadError ("Error reading from stream").
//
// Paths may carry the prefixes "littleendian::" and "utf8::" (in either order);
// both are accepted and stripped: every stream is little-endian and every path
// is UTF-8 on this system.
//
// What is left may name a protocol: protocol + "::" + rest. Such a path is
// opened by the chain of stream factories, never as a file; a path without
// "::", or whose part before "::" holds a "/", is a plain file.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TStreamReadError : public std::runtime_error {
 public:
  TStreamReadError() : std::runtime_error("Error reading from stream") {}
};

class TStreamWriteError : public std::runtime_error {
 public:
  TStreamWriteError() : std::runtime_error("Error writing to stream") {}
};

class TStream {
 public:
  virtual ~TStream() = default;

  // Raw access: Read returns the bytes actually read (0 at the end), never throws.
  virtual size_t Read(void* buf, size_t count) = 0;
  virtual size_t Write(const void* buf, size_t count) = 0;
  virtual bool Eof() const = 0;
  virtual int64_t Pos() const = 0;
  virtual int64_t Size() const = 0;
  // Moves to an absolute position; returns the new position (clamped to 0..Size).
  virtual int64_t Seek(int64_t pos) = 0;
  virtual void Close() {}

  // Typed reads throw TStreamReadError when the stream ends first.
  void ReadBytes(void* buf, size_t count);
  uint8_t ReadByte();
  int16_t ReadShort();     // 16-bit, signed
  uint16_t ReadUShort();
  int32_t ReadInt();       // 32-bit, signed
  uint32_t ReadUInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  // A text line without its end: LF, CR LF or a lone CR end a line; "" at the end.
  std::string ReadLine();
  // count bytes as a string (throws when fewer remain).
  std::string ReadString(size_t count);
  // Everything from the current position to the end.
  std::vector<uint8_t> ReadAll();

  // Typed writes throw TStreamWriteError when the bytes could not be written.
  void WriteBytes(const void* buf, size_t count);
  void WriteByte(uint8_t v);
  void WriteShort(int16_t v);
  void WriteInt(int32_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // The text followed by CR LF.
  void WriteLine(const std::string& text);
  void WriteString(const std::string& text);
};

// A block of memory (the game's banks): resizable bytes with typed peeks and pokes.
class TBank {
 public:
  TBank() = default;
  explicit TBank(size_t size) : Data(size) {}
  explicit TBank(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}
  size_t Size() const { return Data.size(); }
  void Resize(size_t size) { Data.resize(size); }
  uint8_t* Buf() { return Data.data(); }
  const uint8_t* Buf() const { return Data.data(); }
  std::vector<uint8_t> Data;
};

namespace plat {

// Strips "littleendian::" and "utf8::" prefixes (any order, any number).
std::string StripStreamPrefixes(const std::string& path);

// Opens streams for paths that name a protocol. Registered factories are
// asked in turn, the latest first, until one answers.
class TStreamFactory {
 public:
  virtual ~TStreamFactory() = default;
  // url: the path without its littleendian::/utf8:: prefixes; proto: the part
  // before "::", lower-cased; path: the part after it. nullptr declines.
  virtual std::unique_ptr<TStream> CreateStream(const std::string& url, const std::string& proto,
                                                const std::string& path, bool readable, bool writeable) = 0;
};

// Links a factory in front of the chain, which owns it from then on. Factories
// are registered and removed on the thread that opens files.
TStreamFactory* RegisterStreamFactory(std::unique_ptr<TStreamFactory> factory);
// Unlinks and destroys every factory for which which() is true; returns how many.
int UnregisterStreamFactories(const std::function<bool(const TStreamFactory&)>& which);

// Splits protocol + "::" + rest (after stripping the prefixes); false for a
// plain file path. The protocol comes back lower-cased.
bool SplitStreamProtocol(const std::string& path, std::string& proto, std::string& rest);

// The chain's answer for a path that names a protocol; nullptr when none answers.
std::unique_ptr<TStream> OpenProtocolStream(const std::string& path, bool readable, bool writeable);

// Opens a file, or a stream of the factory chain for a path that names a
// protocol. Each returns nullptr when the path cannot be opened in that mode.
// A plain path is opened only when it names a regular file, and without
// blocking: a folder, a FIFO or a device gives nullptr, never a hang.
std::unique_ptr<TStream> ReadFile(const std::string& path);
std::unique_ptr<TStream> WriteFile(const std::string& path);  // creates or truncates
std::unique_ptr<TStream> OpenFile(const std::string& path);   // read and write, must exist

// A stream over a bank the caller keeps alive; reading and writing within its size.
std::unique_ptr<TStream> CreateBankStream(TBank& bank);
// A read-only stream over bytes the stream owns.
std::unique_ptr<TStream> CreateMemoryStream(std::vector<uint8_t> bytes);
// A growable in-memory stream (writes extend it); its bytes are read back with Bytes().
class TMemoryStream;
std::unique_ptr<TMemoryStream> CreateGrowingStream();

// What reading a whole file came to.
enum class FileRead {
  Read,      // the bytes are in `out`
  Missing,   // nothing at the path (or a link to nothing)
  NotAFile,  // a folder, a FIFO, a device, a socket: never opened for reading
  TooLarge,  // a regular file over the reader's limit, refused before reading it
  Failed,    // a regular file the system would not open or read
};

// The limit every reader of a player file passes to ReadWholeFile: settings,
// config, profiles, high-score tables, completion records, custom layouts and
// saved games stay far below it.
constexpr size_t kMaxPlayerFileBytes = size_t{1} << 20;

// Reads a whole regular file. The path is opened without blocking (a FIFO
// would otherwise wait for a writer) and checked to be a regular file before
// a byte is read; a file over maxBytes is refused from its size alone. A
// protocol path goes to the factory chain (its size checked the same way).
// `out` is empty unless the result is Read.
FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Whole-file helpers: nullopt-like empty result and false on failure.
bool LoadFileBytes(const std::string& path, std::vector<uint8_t>& out);
std::unique_ptr<TBank> LoadBank(const std::string& path);  // nullptr when unreadable

}  // namespace plat

class plat::TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  // Starts with the given bytes, positioned at the start.
  explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  size_t Read(void* buf, size_t count) override;
  size_t Write(const void* buf, size_t count) override;
  bool Eof() const override { return pos_ >= bytes_.size(); }
  int64_t Pos() const override { return static_cast<int64_t>(pos_); }
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t Seek(int64_t pos) override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // Hands the bytes over and leaves the stream empty.
  std::vector<uint8_t> TakeBytes();

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};
