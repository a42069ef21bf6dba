/*
 * Reads uncompressed WAV data directly from its stream. Load checks the header, walks the chunks
 * to "data" and records that position in loopseek, to which FillBuffer and Stop return. STREAM_POS
 * counts bytes from there and has to move together with the stream's own position.
 */
#include "audio/wavstream.h"

#include <climits>
#include <cstring>

#include "platform/io/stream.h"

namespace ambrix {
namespace {

// Moves forward by a chunk's declared size, which must lie within the file:
// a size past the end is a read past the end.
void Skip(TStream& s, uint32_t bytes) {
  int64_t left = s.Size() - s.Pos();
  if (left < 0 || static_cast<uint64_t>(bytes) > static_cast<uint64_t>(left)) throw TStreamReadError();
  s.Seek(s.Pos() + bytes);
}

}  // namespace

std::shared_ptr<TWavStream> TWavStream::Load(const TMusicUrl& url) {
  auto file = url.Open();
  if (!file) return nullptr;
  TStream& s = *file;
  if (s.ReadString(4) != "RIFF") return nullptr;
  s.ReadInt();
  if (s.ReadString(4) != "WAVE") return nullptr;
  if (s.ReadString(4) != "fmt ") return nullptr;
  uint32_t fmtSize = s.ReadUInt();
  // Format tag 1 is plain PCM.
  if (s.ReadShort() != 1) return nullptr;
  int channels = s.ReadShort();
  int rate = s.ReadInt();
  s.ReadInt();
  s.ReadShort();
  int bits = s.ReadShort();
  // The fields read so far take 2+2+4+4+2+2 = 16 bytes; a longer "fmt " chunk has its extra bytes
  // skipped.
  if (fmtSize > 16) Skip(s, fmtSize - 16);
  int format;
  if (bits == 8 && channels == 1) format = FORMAT_MONO8;
  else if (bits == 16 && channels == 1) format = FORMAT_MONO16;
  else if (bits == 8 && channels == 2) format = FORMAT_STEREO8;
  else if (bits == 16 && channels == 2) format = FORMAT_STEREO16;
  else return nullptr;

  uint32_t dataSize = 0;
  // Other chunks may precede "data". If none is found, dataSize stays 0 and the source has no
  // sound.
  while (s.Pos() < s.Size()) {
    std::string tag = s.ReadString(4);
    uint32_t chunkSize = s.ReadUInt();
    if (tag == "data") {
      dataSize = chunkSize;
      break;
    }
    Skip(s, chunkSize);
  }
  auto wav = std::make_shared<TWavStream>();
  wav->stream = file;
  wav->SAMPLE_RATE = rate;
  wav->STREAM_FORMAT = format;
  wav->STREAM_SIZE = static_cast<int>(dataSize > INT_MAX ? INT_MAX : dataSize);
  wav->STREAM_POS = 0;
  wav->loopseek = static_cast<int>(s.Pos());
  return wav;
}

int TWavStream::FillBuffer(uint8_t* buffer, int bytes) {
  if (bytes <= 0) return 0;
  // The sum is widened so it cannot overflow. An exact fit fails this test on purpose of the
  // strict comparison, so the rewind or stop happens in the same call.
  if (static_cast<int64_t>(STREAM_POS) + bytes < STREAM_SIZE) {
    stream->ReadBytes(buffer, static_cast<size_t>(bytes));
    STREAM_POS += bytes;
    return 0;
  }
  // With 300 bytes left and a 1000-byte buffer, 300 are copied and 700 are silence; a looping
  // source resumes from the start on the next call.
  int rest = STREAM_SIZE - STREAM_POS;
  if (rest < 0) rest = 0;
  stream->ReadBytes(buffer, static_cast<size_t>(rest));
  // The rest of the buffer after the last sample is silence.
  std::memset(buffer + rest, 0, static_cast<size_t>(bytes - rest));
  if (STREAM_LOOP == 1) {
    stream->Seek(loopseek);
    STREAM_POS = 0;
  } else {
    PlayStatus = 0;
    Stop();
  }
  return 0;
}

void TWavStream::Stop() {
  stream->Seek(loopseek);
  STREAM_POS = 0;
}

std::shared_ptr<TMusic> Ambrix_Loader_wav(const TMusicUrl& url) { return TWavStream::Load(url); }

}  // namespace ambrix
