// File streams over C stdio: buffered, so reading a text file a byte at a
// time for its lines stays cheap.
#include "platform/io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/io/files.h"

namespace plat {

TFileStream::TFileStream(std::FILE* file, Mode mode) : file_(file), mode_(mode) {
  if (mode_ == Mode::Read) {
    struct stat st;
    readOnlySize_ = (file_ && fstat(fileno(file_), &st) == 0) ? static_cast<int64_t>(st.st_size) : 0;
  }
}

TFileStream::~TFileStream() { Close(); }

void TFileStream::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool TFileStream::Flush() { return file_ && std::fflush(file_) == 0; }

void TFileStream::Switch(LastOp op) {
  if (last_ != LastOp::None && last_ != op) std::fseek(file_, 0, SEEK_CUR);
  last_ = op;
}

size_t TFileStream::Read(void* buf, size_t count) {
  if (!file_ || mode_ == Mode::Write || count == 0) return 0;
  Switch(LastOp::Read);
  return std::fread(buf, 1, count, file_);
}

size_t TFileStream::Write(const void* buf, size_t count) {
  if (!file_ || mode_ == Mode::Read || count == 0) return 0;
  Switch(LastOp::Write);
  return std::fwrite(buf, 1, count, file_);
}

int64_t TFileStream::Pos() const {
  if (!file_) return 0;
  long pos = std::ftell(file_);
  return pos < 0 ? 0 : static_cast<int64_t>(pos);
}

int64_t TFileStream::Size() const {
  if (!file_) return 0;
  if (readOnlySize_ >= 0) return readOnlySize_;
  std::fflush(file_);
  struct stat st;
  return fstat(fileno(file_), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

bool TFileStream::Eof() const { return !file_ || Pos() >= Size(); }

int64_t TFileStream::Seek(int64_t pos) {
  if (!file_) return 0;
  int64_t size = Size();
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  std::fseek(file_, static_cast<long>(pos), SEEK_SET);
  last_ = LastOp::None;
  return Pos();
}

namespace {

std::unique_ptr<TStream> Open(const std::string& path, const char* how, TFileStream::Mode mode) {
  std::string proto, rest;
  if (SplitStreamProtocol(path, proto, rest))
    return OpenProtocolStream(path, mode != TFileStream::Mode::Write, mode != TFileStream::Mode::Read);
  std::string plain = StripStreamPrefixes(path);
  // fopen happily opens a folder for reading; only files make streams.
  if (plain.empty() || FileType(plain) == FILETYPE_DIR) return nullptr;
  std::FILE* f = nullptr;
  if (mode == TFileStream::Mode::Write) {
    // fopen would leave a new file's mode to the umask.
    int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 && !(f = ::fdopen(fd, how))) ::close(fd);
  } else {
    f = std::fopen(plain.c_str(), how);
  }
  if (!f) return nullptr;
  return std::make_unique<TFileStream>(f, mode);
}

}  // namespace

std::unique_ptr<TStream> ReadFile(const std::string& path) {
  return Open(path, "rb", TFileStream::Mode::Read);
}

std::unique_ptr<TStream> WriteFile(const std::string& path) {
  return Open(path, "wb", TFileStream::Mode::Write);
}

std::unique_ptr<TStream> OpenFile(const std::string& path) {
  return Open(path, "r+b", TFileStream::Mode::ReadWrite);
}

bool LoadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  auto in = ReadFile(path);
  if (!in) return false;
  std::vector<uint8_t> bytes = in->ReadAll();
  // A read error (not the end of the file) must not pass for a short file.
  // (Streams of the factory chain report no such errors.)
  if (auto* file = dynamic_cast<TFileStream*>(in.get()); file && file->Failed()) return false;
  out = std::move(bytes);
  return true;
}

std::unique_ptr<TBank> LoadBank(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!LoadFileBytes(path, bytes)) return nullptr;
  return std::make_unique<TBank>(std::move(bytes));
}

}  // namespace plat
