/*
 * Decodes Ogg Vorbis by letting vorbisfile pull its data from a TStream through callbacks. Open
 * wires them up and reads the format, after which Read and Seek work on the same decoder state.
 */
#include "platform/sound/oggdecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "platform/io/stream.h"

namespace plat {

struct TOggDecoder::TImpl {
  OggVorbis_File file{};
  bool open = false;
  // Only a file that opened successfully may be cleared here.
  ~TImpl() {
    if (open) ov_clear(&file);
  }
};

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  if (size == 0 || count == 0) return 0;
  auto* stream = static_cast<TStream*>(source);
  return stream->Read(ptr, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<TStream*>(source);
  int64_t target;
  switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = stream->Pos() + offset; break;
    case SEEK_END: target = stream->Size() + offset; break;
    default: return -1;
  }
  if (target < 0) return -1;
  stream->Seek(target);
  return 0;
}

// The stream belongs to its owner, who closes it.
int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<long>(static_cast<TStream*>(source)->Pos()); }

}  // namespace

TOggDecoder::TOggDecoder() : impl_(std::make_unique<TImpl>()) {}
// Defined here because unique_ptr needs the complete TImpl to delete it.
TOggDecoder::~TOggDecoder() = default;

std::unique_ptr<TOggDecoder> TOggDecoder::Open(TStream& stream, bool seekable) {
  // Without a seek callback vorbisfile treats the source as forward-only, so total_ stays 0 and
  // Seek returns false.
  ov_callbacks callbacks{ReadCallback, seekable ? SeekCallback : nullptr, CloseCallback,
                         seekable ? TellCallback : nullptr};
  std::unique_ptr<TOggDecoder> dec(new TOggDecoder());
  if (ov_open_callbacks(&stream, &dec->impl_->file, nullptr, 0, callbacks) != 0) return nullptr;
  // Set before the format checks, so that a rejected file is still cleared when dec goes away.
  dec->impl_->open = true;
  vorbis_info* info = ov_info(&dec->impl_->file, -1);
  if (!info || info->channels < 1 || info->rate < 1) return nullptr;
  dec->channels_ = info->channels;
  dec->rate_ = static_cast<int>(info->rate);
  if (seekable) {
    ogg_int64_t total = ov_pcm_total(&dec->impl_->file, -1);
    dec->total_ = total > 0 ? total : 0;
  }
  return dec;
}

size_t TOggDecoder::Read(void* buf, size_t bytes) {
  auto* out = static_cast<char*>(buf);
  size_t done = 0;
  int holes = 0;
  while (done < bytes) {
    int bitstream = 0;
    size_t want = bytes - done;
    // The cap keeps the length within the int that ov_read takes; the loop fetches the rest.
    if (want > 1 << 20) want = 1 << 20;
    long got = ov_read(&impl_->file, out + done, static_cast<int>(want), 0, 2, 1, &bitstream);
    if (got > 0) {
      done += static_cast<size_t>(got);
      // Only gaps in a row count: 63 are skipped, the 64th marks the decoder as failed, and any
      // decoded data starts the count again.
      holes = 0;
    } else if (got == 0) {
      break;  // end of the data
    } else if (got == OV_HOLE && ++holes < 64) {
      continue;  // a gap in the data: decoding goes on after it
    } else {
      failed_ = true;
      break;
    }
  }
  return done;
}

bool TOggDecoder::Seek(int64_t frame) {
  if (frame < 0 || ov_pcm_seek(&impl_->file, frame) != 0) return false;
  // A successful seek clears an earlier failure; a failed one leaves the flag as it was.
  failed_ = false;
  return true;
}

}  // namespace plat
