#pragma once
// One resource item of the packed-resource store: a name, a kind and the
// item's whole inflated content, held for the run. Getters wrap the bytes
// without copying them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/stream.h"

#include "platform/gfx/image.h"
#include "platform/gfx/imagefont.h"
#include "platform/gfx/pixmap.h"
#include "platform/sound/sound.h"

// Pictures and fonts made from an item share its bytes (and keep the item
// alive): a picture decodes them again when its pixels are next needed, a
// font reads its glyphs from them.
class TPakItem : public std::enable_shared_from_this<TPakItem> {
 public:
  // As stored in the pak (trimmed, case kept), or a loose file's path below
  // the store's folder with "/" between folders.
  std::string Name;
  // The item's kind (pakconsts.h); informative only.
  int32_t VarType = 0;
  // The content; Data.Data is the byte array.
  TBank Data;

  // The item's own byte array: changes are seen by every later getter.
  std::vector<uint8_t>& GetBinary() { return Data.Data; }
  // The item's own buffer, not a copy.
  TBank* GetBank() { return &Data; }
  // Each byte as one character (codes 0-255), no byte-order mark looked for.
  std::string GetString() const;
  // A read-only stream over the bytes at position 0. It keeps the item alive
  // while it is open, so it may outlive a store reload.
  std::unique_ptr<TStream> GetStream();
  // The bytes decoded by their byte-order mark (UTF-16 either way, UTF-8).
  std::string GetText() const;
  // A pixmap decoded from the bytes (PNG, JPEG, TGA, BMP by content);
  // nullptr when they cannot be decoded.
  std::unique_ptr<TPixmap> GetPixmap() const;
  // A one-frame image (flags -1: the drawing layer's defaults); nullptr when
  // the bytes are no picture.
  std::unique_ptr<TImage> GetImage(int flags) const;
  // A strip of frames cut in cells of the given size; nullptr when the
  // picture cannot be decoded or holds fewer cells.
  std::unique_ptr<TImage> GetAnimImage(int cellWidth, int cellHeight, int firstCell, int cellCount,
                                       int flags) const;
  // A FreeType image font over the bytes (the font keeps reading them), at
  // the size or the largest smaller one the face accepts; nullptr for an
  // empty item, bytes FreeType refuses, or a size below 1.
  std::unique_ptr<TImageFont> GetImageFont(int size, int style) const;
  // A WAV or Ogg Vorbis sound; nullptr when the bytes are neither.
  std::shared_ptr<TSound> GetSound(int flags) const;
  // The decoded PCM of a WAV or Ogg Vorbis item with its format and rate;
  // nullptr when the bytes are no sound.
  std::unique_ptr<TAudioSample> GetAudioSample() const;

  std::string ToString() const { return Name; }
};
