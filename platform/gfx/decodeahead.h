#pragma once
// Pictures decoded ahead of their loading (see platform/io/decodeahead.h):
// LoadPixmapFromMemory takes a pixmap decoded ahead from equal bytes.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/io/decodeahead.h"

class TPixmap;

namespace plat {

// Starts the workers before any picture is queued.
void StartDecodingPicturesAhead();
// Queues the decoding of a picture's bytes.
void DecodePictureAhead(TDecodeBytes bytes);
// Reads the file now and queues its decoding; nothing when it cannot be read
// (its loader will say so).
void DecodePictureFileAhead(const std::string& path);
// The pixmap decoded ahead from bytes equal to these, or nullptr.
std::unique_ptr<TPixmap> TakePictureDecodedAhead(const void* data, size_t size);
// Waits until every picture queued is decoded.
void WaitPicturesDecodedAhead();
// Stops the workers and forgets what nobody took.
void DropPicturesDecodedAhead();
// How many pixmaps were taken from decodes ahead since the program started.
int PicturesDecodedAheadTaken();

// Decodes PNG or JPEG bytes without looking among the decodes ahead (what
// LoadPixmapFromMemory does when nothing was decoded ahead).
std::unique_ptr<TPixmap> DecodePixmapBytes(const void* data, size_t size);

}  // namespace plat
