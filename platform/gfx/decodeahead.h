#pragma once
// Decoding pictures ahead of their loading. Start-up knows which pictures it
// is about to load; it hands them here before it opens the display, and
// worker threads decode them while the main thread opens the window and
// shows the loading frames. The loaders stay as they are: a later
// LoadPixmapFromMemory of the same bytes takes the pixmap decoded ahead
// (waiting for it when a worker is still at it, decoding it itself when no
// worker has begun). A picture that fails to decode ahead is decoded again
// where it is loaded, so that its error comes out there, in its order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPixmap;

namespace plat {

using TDecodeBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Queues the decoding of these bytes.
void DecodeAhead(TDecodeBytes bytes);
// Reads the file now and queues its decoding; nothing when it cannot be read
// (its loader will say so).
void DecodeFileAhead(const std::string& path);
// The pixmap decoded ahead from bytes equal to these, or nullptr when none
// was asked for, none is left or its decoding failed. Used by the loaders.
std::unique_ptr<TPixmap> TakeDecodedAhead(const void* data, size_t size);
// Stops the workers and forgets what nobody took.
void DropDecodesAhead();
// Decodes PNG or JPEG bytes without looking among the decodes ahead (what
// LoadPixmapFromMemory does when nothing was decoded ahead).
std::unique_ptr<TPixmap> DecodePixmapBytes(const void* data, size_t size);
// How many pixmaps were taken from decodes ahead since the program started.
int DecodedAheadTaken();

}  // namespace plat
