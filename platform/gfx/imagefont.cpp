/*
 * Loads fonts through FreeType, or makes a small built-in one, and turns characters into measured,
 * drawable glyphs. Text is split by NextCodePoint, GlyphFor maps each code point to a glyph index
 * and LoadGlyph renders that glyph once and keeps it; its image is made only when first asked for.
 * A font without a face is the built-in one, and the lookups branch on that. FreeType reads the
 * font file's bytes on demand, so they stay alive as long as the face.
 */
#include "platform/gfx/imagefont.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/window/builtin_font.h"
#include "platform/io/stream.h"

struct TImageFont::TFace {
  std::shared_ptr<const std::vector<uint8_t>> Bytes;  // FreeType reads the face from here while the font lives
  FT_StreamRec Stream{};                              // over Bytes
  FT_Face Face = nullptr;
  // Runs before the members are destroyed, so FreeType can still use Stream and Bytes while it
  // closes the face.
  ~TFace() {
    if (Face) FT_Done_Face(Face);
  }
};

namespace {

// One FreeType library for the whole run, made on first use (retried when it failed).
FT_Library Library() {
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
  return lib;
}

// FreeType's reads of a face. The bytes are looked up where they lie at each
// read, so a font never holds a pointer into an array its owner might still
// resize (bytes shared with a resource item); what is not there reads short.
unsigned long ReadFace(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  const auto& bytes = *static_cast<const std::vector<uint8_t>*>(stream->descriptor.pointer);
  if (count == 0) return offset <= bytes.size() ? 0 : 1;  // a seek: 0 when it succeeds
  if (offset >= bytes.size()) return 0;
  // A read past the end is cut: 20 bytes wanted at offset 90 of 100 give 10.
  const unsigned long n = std::min<unsigned long>(count, bytes.size() - offset);
  std::memcpy(buffer, bytes.data() + offset, n);
  return n;
}

// Turns FreeType's 1/64 pixel units into whole pixels, rounding toward zero: -100 gives -1, where
// a plain shift would give -2.
int Shift6(FT_Pos v) { return static_cast<int>(v >= 0 ? v >> 6 : -((-v) >> 6)); }

// The bytes of a face: the copy a living font already holds when one has the
// same bytes, else a new one.
std::shared_ptr<const std::vector<uint8_t>> SharedFaceBytes(const uint8_t* data, size_t size) {
  // Weak references, so the list does not keep a font's bytes alive; entries whose fonts are gone
  // are dropped at each call.
  static auto* held = new std::vector<std::weak_ptr<const std::vector<uint8_t>>>();
  std::erase_if(*held, [](const auto& w) { return w.expired(); });
  for (const auto& w : *held) {
    auto bytes = w.lock();
    if (bytes && bytes->size() == size && std::memcmp(bytes->data(), data, size) == 0) return bytes;
  }
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  held->push_back(bytes);
  return bytes;
}

}  // namespace

const TImage* TImageFontGlyph::Image() const {
  // A blank glyph such as a space has no image, though it still has an advance.
  if (Pixels.Empty()) return nullptr;
  if (!image_) {
    image_ = std::make_unique<TImage>(Pixels.Width(), Pixels.Height(), 1, Smooth ? FILTEREDIMAGE : 0);
    // Undoes the centring that the automatic handle switch may have applied.
    image_->SetHandle(0, 0);
    image_->SetFramePixels(0, Pixels);
  }
  return image_.get();
}

// Defined after TFace's body, where the type behind face_ is complete.
TImageFont::~TImageFont() = default;

std::unique_ptr<TImageFont> LoadImageFontImpl(std::shared_ptr<const std::vector<uint8_t>> bytes, int size,
                                              int style) {
  FT_Library lib = Library();
  if (!lib || !bytes || bytes->empty() || size <= 0) return nullptr;
  auto face = std::make_unique<TImageFont::TFace>();
  face->Bytes = std::move(bytes);
  // The cast only fits the pointer into FreeType's field; ReadFace takes it back as const.
  face->Stream.descriptor.pointer = const_cast<std::vector<uint8_t>*>(face->Bytes.get());
  face->Stream.size = static_cast<unsigned long>(face->Bytes->size());
  face->Stream.read = ReadFace;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  // FreeType keeps this pointer, so the stream record lives in the heap-allocated TFace, whose
  // address stays the same when face is moved into the font.
  args.stream = &face->Stream;
  if (FT_Open_Face(lib, &args, 0, &face->Face) != 0) {
    face->Face = nullptr;
    return nullptr;
  }
  // A font with fixed sizes may refuse the one asked for; the next smaller size it accepts is
  // used, and size_ records that one.
  int s = size;
  while (s > 0 && FT_Set_Pixel_Sizes(face->Face, 0, static_cast<FT_UInt>(s)) != 0) --s;
  if (s <= 0) return nullptr;
  std::unique_ptr<TImageFont> font(new TImageFont());
  const FT_Size_Metrics& m = face->Face->size->metrics;
  font->size_ = s;
  font->style_ = style;
  font->height_ = Shift6(m.height);
  font->ascender_ = Shift6(m.ascender);
  font->descender_ = Shift6(m.descender);
  font->face_ = std::move(face);
  return font;
}

int TImageFont::CharToGlyph(uint32_t codePoint) const {
  auto it = charToGlyph_.find(codePoint);
  if (it != charToGlyph_.end()) return it->second;
  // -1 stands for no glyph and is cached as well, so a missing character is looked up only once.
  int index = -1;
  if (face_) {
    // FreeType gives index 0 for a character the font lacks.
    FT_UInt g = FT_Get_Char_Index(face_->Face, codePoint);
    index = g == 0 ? -1 : static_cast<int>(g);
  } else if (codePoint >= 32) {
    // The built-in font: ASCII by itself, anything else as a question mark.
    index = codePoint <= 126 ? static_cast<int>(codePoint) - 32 : '?' - 32;
  }
  charToGlyph_[codePoint] = index;
  return index;
}

// The built-in 95 are the characters 32 to 126: 'A' is 65 - 32 = 33, and a code above 126 takes
// the question mark's 31.
int TImageFont::CountGlyphs() const { return face_ ? static_cast<int>(face_->Face->num_glyphs) : 95; }

// The map owns each glyph through a pointer, so a returned address stays valid as more glyphs are
// added.
const TImageFontGlyph* TImageFont::LoadGlyph(int index) const {
  if (index < 0 || index >= CountGlyphs()) return nullptr;
  auto it = glyphs_.find(index);
  if (it != glyphs_.end()) return it->second.get();
  auto glyph = std::make_unique<TImageFontGlyph>();
  glyph->Smooth = (style_ & FONT_SMOOTH) != 0;
  if (!face_) {
    using namespace plat::detail;
    const uint8_t* rows = kBuiltinGlyphs[index];
    glyph->Advance = kBuiltinAdvance;
    bool any = false;
    // A glyph with no bit set keeps Pixels empty, so Image returns nullptr for it.
    for (int y = 0; y < 7; ++y) any |= rows[y] != 0;
    if (any) {
      glyph->Pixels = TPixmap(5 * kBuiltinScale, 7 * kBuiltinScale);
      // Each font dot becomes a square of kBuiltinScale pixels. Bit 0x10 is the leftmost of five
      // columns: at a scale of 2, x = 3 tests 0x10 >> 1 = 0x08.
      for (int y = 0; y < 7 * kBuiltinScale; ++y)
        for (int x = 0; x < 5 * kBuiltinScale; ++x)
          if (rows[y / kBuiltinScale] & (0x10 >> (x / kBuiltinScale))) glyph->Pixels.WritePixel(x, y, 0xFFFFFFFFu);
      glyph->OffsetX = 0;
      glyph->OffsetY = 0;
    }
  } else {
    FT_Int32 load = FT_LOAD_RENDER | ((style_ & FONT_SMOOTH) ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    // A glyph FreeType fails to load is still stored below, without pixels, and not tried again.
    if (FT_Load_Glyph(face_->Face, static_cast<FT_UInt>(index), load) == 0) {
      FT_GlyphSlot slot = face_->Face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      // Adding half a pixel rounds to the nearest: 620 / 64 is 9.69, and (620 + 32) >> 6 gives 10.
      glyph->Advance = Shift6(slot->advance.x + 32);
      glyph->OffsetX = slot->bitmap_left;
      // bitmap_top counts up from the baseline, OffsetY down from the top of the line: ascender 12
      // and top 9 give 3.
      glyph->OffsetY = ascender_ - slot->bitmap_top;
      if (bm.width > 0 && bm.rows > 0) {
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        glyph->Pixels = TPixmap(w, h);
        for (int y = 0; y < h; ++y) {
          // Rows are stepped by pitch, which can be larger than the width. The pixels are copied
          // because FreeType reuses the slot for the next glyph.
          const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          uint8_t* dst = glyph->Pixels.Row(y);
          for (int x = 0; x < w; ++x) {
            // Mono bitmaps hold eight pixels a byte, highest bit first: x = 10 is bit 5 of byte 1.
            // The colour is plain white, so the shape lies in alpha alone.
            uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : src[x];
            dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = a;
          }
        }
      }
    }
  }
  const TImageFontGlyph* out = glyph.get();
  glyphs_[index] = std::move(glyph);
  return out;
}

const TImageFontGlyph* TImageFont::GlyphFor(uint32_t codePoint) const {
  // The separate flag is needed because nullptr is a valid remembered answer: no such glyph.
  if (codePoint < 256 && latinKnown_[codePoint]) return latin_[codePoint];
  int index = CharToGlyph(codePoint);
  const TImageFontGlyph* g = index < 0 ? nullptr : LoadGlyph(index);
  if (codePoint < 256) latin_[codePoint] = g, latinKnown_[codePoint] = true;
  return g;
}

int TImageFont::TextWidth(const std::string& text) const {
  int width = 0;
  for (size_t pos = 0; pos < text.size();) {
    // NextCodePoint moves pos on by at least one byte, so the loop ends even on broken text.
    // Characters without a glyph add no width.
    if (const TImageFontGlyph* g = GlyphFor(plat::NextCodePoint(text, pos))) width += g->Advance;
  }
  return width;
}

namespace plat {

// Needs pos < text.size(). For the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 hex
// is 233; pos moves by 2.
uint32_t NextCodePoint(const std::string& text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t b = byte(pos);
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  // A byte that starts no sequence, or whose sequence is cut off by the end of the text, is
  // returned as its own value.
  if (extra == 0 || pos + extra >= text.size()) {
    ++pos;
    return b;
  }
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = byte(pos + k);
    if ((c & 0xC0) != 0x80) {
      // Only the lead byte is used up, so the bytes after a broken sequence are read afresh.
      ++pos;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

std::unique_ptr<TImageFont> LoadImageFontFromMemory(const void* data, size_t size, int pixelSize, int style) {
  if (!data || size == 0) return nullptr;
  return LoadImageFontImpl(SharedFaceBytes(static_cast<const uint8_t*>(data), size), pixelSize, style);
}

std::unique_ptr<TImageFont> LoadImageFontFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, int pixelSize,
                                                   int style) {
  // These bytes are already shared by the caller, so they are neither copied nor compared with
  // those of other fonts.
  return LoadImageFontImpl(std::move(bytes), pixelSize, style);
}

std::unique_ptr<TImageFont> LoadImageFont(const std::string& path, int pixelSize, int style) {
  auto stream = ReadFile(path);
  if (!stream) return nullptr;
  const std::vector<uint8_t> bytes = stream->ReadAll();
  // The local array ends with this call; the font holds a copy or an equal array already in use.
  // An empty file is refused by LoadImageFontImpl.
  return LoadImageFontImpl(SharedFaceBytes(bytes.data(), bytes.size()), pixelSize, style);
}

}  // namespace plat

// Makes the built-in font, which needs no face.
class TBuiltinFontMaker {
 public:
  static std::unique_ptr<TImageFont> Make() {
    std::unique_ptr<TImageFont> font(new TImageFont());
    font->size_ = font->height_ = plat::detail::kBuiltinHeight;
    font->ascender_ = plat::detail::kBuiltinAscender;
    // Negative when the line is taller than its ascender, so that ascender minus descender is the
    // height, as with FreeType's signs.
    font->descender_ = font->ascender_ - font->height_;
    font->style_ = 0;
    return font;
  }
};

namespace plat {

const TImageFont& DefaultImageFont() {
  static const std::unique_ptr<TImageFont> font = TBuiltinFontMaker::Make();
  return *font;
}

}  // namespace plat
