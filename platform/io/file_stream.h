#pragma once
// A stream over an open file. The factories in stream.h (ReadFile, WriteFile,
// OpenFile) are the usual way to get one.
#include <cstdio>
#include <string>

#include "platform/io/stream.h"

namespace plat {

class TFileStream : public TStream {
 public:
  enum class Mode { Read, Write, ReadWrite };
  // Takes ownership of file (closed on Close or destruction).
  TFileStream(std::FILE* file, Mode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buf, size_t count) override;
  size_t Write(const void* buf, size_t count) override;
  bool Eof() const override;
  int64_t Pos() const override;
  int64_t Size() const override;
  int64_t Seek(int64_t pos) override;
  void Close() override;
  // Pushes buffered bytes to the system; false when that failed (disk full).
  bool Flush();
  // True after a read or write the system refused (not merely the end of the file).
  bool Failed() const { return file_ && std::ferror(file_); }

 private:
  // C streams need a seek between a write and a following read (and back).
  enum class LastOp { None, Read, Write };
  void Switch(LastOp op);

  std::FILE* file_;
  Mode mode_;
  LastOp last_ = LastOp::None;
  int64_t readOnlySize_ = -1;  // a file opened only for reading keeps its size
};

}  // namespace plat
