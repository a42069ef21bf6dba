#pragma once
// Image fonts: a TrueType face rendered by FreeType at one pixel size into
// glyph pixmaps (on first use), drawn as images. The face is read from bytes
// the font keeps, so fonts come from the game's packed resources.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"

// Style bits.
enum : int { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_SMOOTH = 4 };

class TImageFontGlyph {
 public:
  TPixmap Pixels;          // alpha coverage in an RGBA pixmap (white)
  int OffsetX = 0;         // from the pen to the glyph's top left
  int OffsetY = 0;         // (measured from the top of the line)
  int Advance = 0;         // whole pixels
  bool Smooth = true;      // sampled smoothly when scaled or turned
  // The glyph as an image (made on first use; nullptr for an empty glyph).
  const TImage* Image() const;
  bool Empty() const { return Pixels.Empty(); }

 private:
  mutable std::unique_ptr<TImage> image_;
};

class TImageFont {
 public:
  ~TImageFont();
  TImageFont(const TImageFont&) = delete;
  TImageFont& operator=(const TImageFont&) = delete;

  int Size() const { return size_; }   // the pixel size that was set
  int Style() const { return style_; }
  int Height() const { return height_; }  // line height, whole pixels
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }

  // Glyph index of a code point, -1 when the face has none.
  int CharToGlyph(uint32_t codePoint) const;
  int CountGlyphs() const;
  // The rendered glyph (nullptr for a bad index).
  const TImageFontGlyph* LoadGlyph(int index) const;

  // The glyph of a code point (nullptr when the face has none); the common
  // characters are looked up without a search.
  const TImageFontGlyph* GlyphFor(uint32_t codePoint) const;

  // Sum of the advances of the text's code points (UTF-8), whole pixels.
  int TextWidth(const std::string& text) const;

  struct TFace;  // FreeType state, private to the implementation

 private:
  friend class TBuiltinFontMaker;
  friend std::unique_ptr<TImageFont> LoadImageFontImpl(std::shared_ptr<const std::vector<uint8_t>> bytes, int size,
                                                       int style);
  TImageFont() = default;
  std::unique_ptr<TFace> face_;
  int size_ = 0, style_ = 0, height_ = 0, ascender_ = 0, descender_ = 0;
  mutable std::map<int, std::unique_ptr<TImageFontGlyph>> glyphs_;
  mutable std::map<uint32_t, int> charToGlyph_;
  mutable const TImageFontGlyph* latin_[256] = {};
  mutable bool latinKnown_[256] = {};
};

namespace plat {

// A font from TrueType bytes at a pixel height, tried one pixel smaller while
// the face refuses the size; nullptr when FreeType refuses the bytes or no
// size from `size` down to 1 works. Fonts of the same bytes at other sizes
// share one copy of them.
std::unique_ptr<TImageFont> LoadImageFontFromMemory(const void* data, size_t size, int pixelSize,
                                                    int style = FONT_SMOOTH);
// As from memory, over bytes the font shares instead of copying.
std::unique_ptr<TImageFont> LoadImageFontFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, int pixelSize,
                                                   int style = FONT_SMOOTH);
std::unique_ptr<TImageFont> LoadImageFont(const std::string& path, int pixelSize, int style = FONT_SMOOTH);

// The font used when none is selected (never null).
const TImageFont& DefaultImageFont();

// The next code point of UTF-8 text at pos (advanced); a byte that starts no
// valid sequence is taken as its own Latin-1 character.
uint32_t NextCodePoint(const std::string& text, size_t& pos);

}  // namespace plat
