// File streams over C stdio: buffered, so reading a text file a byte at a
// time for its lines stays cheap.
#include "platform/io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Opens a path only when it names a regular file. O_NONBLOCK keeps open()
// from waiting on a FIFO (for a writer, or a reader); fstat on the open
// descriptor then decides, so nothing can swap the file in between. The
// descriptor is blocking again for the reads and writes that follow.
int OpenRegular(const std::string& plain, int flags, bool& notAFile) {
  notAFile = false;
  const int fd = ::open(plain.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    notAFile = errno == EISDIR || errno == ENXIO;  // a folder; a FIFO with no reader
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    notAFile = true;
    ::close(fd);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<TStream> Open(const std::string& path, const char* how, TFileStream::Mode mode) {
  std::string proto, rest;
  if (SplitStreamProtocol(path, proto, rest))
    return OpenProtocolStream(path, mode != TFileStream::Mode::Write, mode != TFileStream::Mode::Read);
  std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return nullptr;
  // Only regular files make streams: fopen would open a folder, and block on
  // a FIFO until someone opened its other end.
  const int flags = mode == TFileStream::Mode::Write  ? O_WRONLY | O_CREAT | O_TRUNC
                    : mode == TFileStream::Mode::Read ? O_RDONLY
                                                      : O_RDWR;
  bool notAFile = false;
  const int fd = OpenRegular(plain, flags, notAFile);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, how);
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<TFileStream>(f, mode);
}

// Reads up to limit + 1 bytes, so that a file that grew past its checked
// size is still caught.
bool ReadAllFrom(int fd, std::vector<uint8_t>& out, size_t limit, size_t expected) {
  out.clear();
  out.reserve(std::min(expected, limit));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.insert(out.end(), buffer, buffer + n);
    if (out.size() > limit) return true;
  }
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

FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  std::string proto, rest;
  if (SplitStreamProtocol(path, proto, rest)) {
    auto in = OpenProtocolStream(path, true, false);
    if (!in) return FileRead::Missing;
    if (in->Size() < 0 || static_cast<uint64_t>(in->Size()) > maxBytes) return FileRead::TooLarge;
    out = in->ReadAll();
    return FileRead::Read;
  }
  const std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return FileRead::Missing;
  bool notAFile = false;
  const int fd = OpenRegular(plain, O_RDONLY, notAFile);
  if (fd < 0) {
    if (notAFile) return FileRead::NotAFile;
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
  }
  struct stat st;
  FileRead result = FileRead::Failed;
  if (::fstat(fd, &st) == 0) {
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
      result = FileRead::TooLarge;
    } else if (ReadAllFrom(fd, out, maxBytes, static_cast<size_t>(st.st_size))) {
      result = out.size() > maxBytes ? FileRead::TooLarge : FileRead::Read;
    }
  }
  ::close(fd);
  if (result != FileRead::Read) out.clear();
  return result;
}

bool LoadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  return ReadWholeFile(path, out) == FileRead::Read;
}

std::unique_ptr<TBank> LoadBank(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!LoadFileBytes(path, bytes)) return nullptr;
  return std::make_unique<TBank>(std::move(bytes));
}

}  // namespace plat
