// PNG and JPEG decoding from memory, PNG encoding. Both libraries report bad
// data by longjmp; every jump lands in the function that set it, before any
// C++ object with a destructor was made after the setjmp.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/gfx/decodeahead.h"
#include "platform/gfx/pixmap.h"
#include "platform/io/file_stream.h"
#include "platform/io/stream.h"

namespace plat {
namespace {

// Takes 64-bit sides so that the unsigned 32-bit sizes of a header arrive unchanged. The product w
// * h is worked out only after both sides passed their own limit. A refusal leaves its message in
// the last image error.
bool SizeAllowed(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) {
    SetLastImageError("Image has no pixels");
    return false;
  }
  if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) {
    SetLastImageError("Image too large: " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels (at most " + std::to_string(kMaxImageSide) + " per side)");
    return false;
  }
  return true;
}

// ---- PNG ----

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  // pos stays at or below size, so the subtraction cannot wrap, while pos + count could overflow.
  // png_error does not return, so nothing is copied from beyond the end.
  if (count > r->size - r->pos) png_error(png, "PNG data cut short");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

// An empty handler keeps libpng from printing its warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Serves decoding and encoding alike. It must not return to libpng, so it jumps to the setjmp of
// DecodePNG or EncodePNG; the temporary string is already destroyed when the jump is made.
void PngErrorFn(png_structp png, png_const_charp msg) {
  SetLastImageError(std::string("Bad PNG data: ") + msg);
  png_longjmp(png, 1);
}

// Asks libpng to turn whatever layout the file has into 8-bit RGBA and lets it write straight into
// the pixmap's rows. The caller gets either a whole picture or nullptr.
std::unique_ptr<TPixmap> DecodePNG(const uint8_t* data, size_t size) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  PngReader reader{data, size, 0};
  // Heap objects whose pointers survive a longjmp (volatile-free: set before setjmp).
  auto* pixmap = new TPixmap();
  auto* rows = new std::vector<png_bytep>();
  // Gives 0 on the direct call and 1 when PngErrorFn jumps back. The pointers freed here are not
  // changed between setjmp and a jump, so their values are still defined.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    delete pixmap;
    return nullptr;
  }
  png_set_read_fn(png, &reader, PngRead);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  // The steps below bring each layout to four bytes per pixel. A 4-bit gray picture without
  // transparency, for instance, grows to 8-bit gray, then to RGB, and then gets a filler byte of
  // 0xFF as opaque alpha.
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds a byte only where the pixels have no alpha by then; real alpha, or alpha made from tRNS,
  // is kept.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Makes png_get_rowbytes report the size after the conversions, so it has to follow all the
  // png_set calls and precede the check below.
  png_read_update_info(png, info);
  // Checked before the pixels are allocated. A picture 100 wide must give rows of 400 bytes, or
  // libpng would write rows of another length than the pixmap's.
  if (!SizeAllowed(w, h) || png_get_rowbytes(png, info) != w * 4) {
    // An empty message means that SizeAllowed had no objection, so the row size was the cause.
    // This relies on DecodePixmapBytes clearing the message first.
    if (LastImageError().empty()) SetLastImageError("Unsupported PNG layout");
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    delete pixmap;
    return nullptr;
  }
  *pixmap = TPixmap(static_cast<int>(w), static_cast<int>(h), PF_RGBA8888);
  rows->resize(h);
  // The row pointers lead into the pixmap's own memory, so the pixmap must not be replaced after
  // this.
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = pixmap->Row(static_cast<int>(y));
  png_read_image(png, rows->data());
  // Reads the chunks behind the pixels; an error there still throws the whole picture away.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  delete rows;
  return std::unique_ptr<TPixmap>(pixmap);
}

// ---- JPEG (6b interface: a memory source of our own) ----

struct JpegError {
  // Has to stay the first member: libjpeg only knows the address of mgr, and JpegErrorExit casts
  // it back to the whole struct.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// Takes the place of libjpeg's own handler, which ends the process. libjpeg expects it not to
// return, hence the jump into DecodeJPEG.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  SetLastImageError(std::string("Bad JPEG data: ") + text);
  longjmp(err->jump, 1);
}

void JpegOutput(j_common_ptr) {}

const JOCTET kJpegEnd[2] = {0xFF, JPEG_EOI};

struct JpegSource {
  // First member for the same reason as in JpegError: JpegFill casts cinfo->src back to
  // JpegSource.
  jpeg_source_mgr mgr;
  bool cutShort;
};

void JpegInitSource(j_decompress_ptr) {}
boolean JpegFill(j_decompress_ptr cinfo) {
  // Past the end: hand out an end marker so libjpeg stops, and remember that
  // the file was cut short (the picture is then refused).
  reinterpret_cast<JpegSource*>(cinfo->src)->cutShort = true;
  cinfo->src->next_input_byte = kJpegEnd;
  cinfo->src->bytes_in_buffer = 2;
  // TRUE says that bytes are ready; FALSE would make libjpeg suspend and wait for more input.
  return TRUE;
}
// Skipping more than is left counts as running out: with 10 bytes left, a skip of 50 goes to
// JpegFill. A skip of exactly 10 just empties the buffer.
void JpegSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto n = static_cast<size_t>(count);
  if (n > cinfo->src->bytes_in_buffer) {
    JpegFill(cinfo);
    return;
  }
  cinfo->src->next_input_byte += n;
  cinfo->src->bytes_in_buffer -= n;
}
void JpegTerm(j_decompress_ptr) {}

// Decodes row by row into an RGB buffer and widens each row to RGBA with alpha 255. Errors come
// back through the setjmp, whereas data that merely ends early is noticed after decoding.
std::unique_ptr<TPixmap> DecodeJPEG(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // Set before jpeg_create_decompress, since creating the decoder can already report an error.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegOutput;
  JpegSource source{};
  jpeg_source_mgr& src = source.mgr;
  auto* pixmap = new TPixmap();
  auto* row = new std::vector<uint8_t>();
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete row;
    delete pixmap;
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  src.init_source = JpegInitSource;
  src.fill_input_buffer = JpegFill;
  src.skip_input_data = JpegSkip;
  src.resync_to_restart = jpeg_resync_to_restart;
  src.term_source = JpegTerm;
  src.next_input_byte = data;
  // The whole picture is in the buffer from the start, so a call of JpegFill can only mean that
  // the data ran out.
  src.bytes_in_buffer = size;
  cinfo.src = &source.mgr;
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    delete row;
    delete pixmap;
    return nullptr;
  }
  // Must stand between reading the header, which picks a default, and starting the decoder.
  // Colours libjpeg cannot convert to RGB end in JpegErrorExit.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  *pixmap = TPixmap(w, h, PF_RGBA8888);
  row->resize(static_cast<size_t>(w) * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Read before the call below, because jpeg_read_scanlines moves output_scanline on.
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rp = row->data();
    jpeg_read_scanlines(&cinfo, &rp, 1);
    uint8_t* out = pixmap->Row(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row->data() + x * cinfo.output_components;
      if (cinfo.output_components >= 3) {
        out[x * 4] = p[0], out[x * 4 + 1] = p[1], out[x * 4 + 2] = p[2];
      } else {
        out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = p[0];
      }
      out[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete row;
  // With the made-up end marker libjpeg finishes normally and fills in the missing rows, so only
  // this flag tells a cut file from a complete one.
  if (source.cutShort) {
    SetLastImageError("JPEG data cut short");
    delete pixmap;
    return nullptr;
  }
  return std::unique_ptr<TPixmap>(pixmap);
}

// ---- PNG writing ----

void PngWrite(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
// Given as an empty function because for a null one libpng falls back to its own flush, which
// takes the io pointer for a FILE.
void PngFlush(png_structp) {}

}  // namespace

// Chooses the decoder by the first bytes, not by a file name. The old message is cleared first, so
// whatever is set afterwards belongs to this call.
std::unique_ptr<TPixmap> DecodePixmapBytes(const void* data, size_t size) {
  SetLastImageError("");
  auto* bytes = static_cast<const uint8_t*>(data);
  // Eight bytes is the length of the PNG signature, so the comparisons below stay inside the data.
  if (!bytes || size < 8) {
    SetLastImageError("Not an image (too short)");
    return nullptr;
  }
  static const uint8_t kPngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(bytes, kPngSig, 8) == 0) return DecodePNG(bytes, size);
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJPEG(bytes, size);
  SetLastImageError("Not a PNG or JPEG image");
  return nullptr;
}

std::unique_ptr<TPixmap> LoadPixmapFromMemory(const void* data, size_t size) {
  if (auto pixmap = TakePictureDecodedAhead(data, size)) {
    // A direct decode starts by clearing the message, so this route clears it too.
    SetLastImageError("");
    return pixmap;
  }
  return DecodePixmapBytes(data, size);
}

std::unique_ptr<TPixmap> LoadPixmap(TStream& stream) {
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  for (size_t n; (n = stream.Read(buf, sizeof buf)) > 0;) {
    bytes.insert(bytes.end(), buf, buf + n);
    // Tested after each block, so at most one block of 64 KB is held beyond the limit.
    if (bytes.size() > 512u * 1024 * 1024) {
      SetLastImageError("Image file too large");
      return nullptr;
    }
  }
  return LoadPixmapFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<TPixmap> LoadPixmap(const std::string& path) {
  auto stream = ReadFile(path);
  if (!stream) {
    SetLastImageError("Cannot open " + path);
    return nullptr;
  }
  return LoadPixmap(*stream);
}

// Returns an empty vector for an empty pixmap and for any libpng error, which is how SavePixmapPNG
// recognises failure.
std::vector<uint8_t> EncodePNG(const TPixmap& pixmap, int level) {
  std::vector<uint8_t> out;
  if (pixmap.Empty()) return out;
  // Three-byte formats are written as RGB; the others go through RGBA so that alpha is not lost.
  bool rgb = BytesPerPixel(pixmap.Format()) == 3;
  TPixelFormat fmt = rgb ? PF_RGB888 : PF_RGBA8888;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarning);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  auto* row = new std::vector<uint8_t>(static_cast<size_t>(pixmap.Width()) * BytesPerPixel(fmt));
  // Collects the output apart from out, so a failure halfway returns out still empty and not half
  // a file.
  auto* result = new std::vector<uint8_t>();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    delete row;
    delete result;
    return out;
  }
  png_set_write_fn(png, result, PngWrite, PngFlush);
  // Clamps to zlib's range of 0 to 9: -1 becomes 0 and 12 becomes 9.
  png_set_compression_level(png, level < 0 ? 0 : level > 9 ? 9 : level);
  png_set_IHDR(png, info, pixmap.Width(), pixmap.Height(), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pixmap.Height(); ++y) {
    pixmap.ConvertRow(y, fmt, row->data());
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  out.swap(*result);
  delete row;
  delete result;
  return out;
}

bool SavePixmapPNG(const TPixmap& pixmap, TStream& stream, int level) {
  std::vector<uint8_t> bytes = EncodePNG(pixmap, level);
  if (bytes.empty()) return false;
  return stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

// Flush stands left of the && and so runs even when the save has already failed; the result is
// true only if both succeed.
bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int level) {
  auto stream = WriteFile(path);
  if (!stream) return false;
  bool ok = SavePixmapPNG(pixmap, *stream, level);
  // The bytes may still sit in the file's buffer: a disk that is full only
  // says so when they are pushed out.
  if (auto* file = dynamic_cast<TFileStream*>(stream.get())) ok = file->Flush() && ok;
  stream->Close();
  return ok;
}

}  // namespace plat
