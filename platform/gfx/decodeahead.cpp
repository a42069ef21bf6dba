#include "platform/gfx/decodeahead.h"

#include "platform/gfx/pixmap.h"
#include "platform/io/heap_reserve.h"

namespace plat {

namespace {

using TPictureDecoder = TDecodeAhead<std::unique_ptr<TPixmap>>;

TPictureDecoder& Decoder() {
  static TPictureDecoder decoder(
      [](const std::vector<uint8_t>& bytes) { return DecodePixmapBytes(bytes.data(), bytes.size()); });
  return decoder;
}

}  // namespace

void StartDecodingPicturesAhead() { Decoder().Start(); }

void DecodePictureAhead(TDecodeBytes bytes) { Decoder().Add(std::move(bytes)); }

void DecodePictureFileAhead(const std::string& path) {
  // Larger files are left to the loader's own checks.
  Decoder().Add(ReadFileBytes(path, 64u * 1024 * 1024));
}

std::unique_ptr<TPixmap> TakePictureDecodedAhead(const void* data, size_t size) {
  return Decoder().Take(data, size);
}

void WaitPicturesDecodedAhead() { Decoder().WaitDone(); }

void DropPicturesDecodedAhead() {
  // The pixmaps were made on the workers' heaps and freed on this thread:
  // give the pages back rather than keep them for decodes that never come.
  if (Decoder().Drop()) ReleaseFreedMemory();
}

int PicturesDecodedAheadTaken() { return Decoder().Taken(); }

}  // namespace plat
