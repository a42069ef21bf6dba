/*
 * Moves pictures between RgbaImage buffers in memory and PNG or JPEG files on disk, using libpng
 * and libjpeg. Both readers deliver four bytes a pixel whatever the file holds, so callers need
 * not know its format. Each library reports a fatal error by jumping back to a setjmp point in the
 * function that called it, which frees the library's state and returns false. Writers truncate the
 * target as soon as they open it, so a failed write can leave a partial file. AvoidMaskColours is
 * a separate step on the buffer; no writer here calls it.
 */
#include "tools/datakit/image_io.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace datakit {
namespace {

// The result of fclose is dropped here, which is why the writers flush and test the stream
// themselves before returning.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// mgr must stay the first member: libjpeg holds only a pointer to it, and JpegFail casts that
// pointer back to the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process. It must not return, as
// libjpeg does not expect to carry on after a fatal error.
void JpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

}  // namespace

void AvoidMaskColours(RgbaImage& image) {
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    std::uint8_t* p = &image.pixels[i];
    // Fully transparent pixels keep their colour, since nothing of them is drawn.
    if (p[3] == 0) continue;
    // Only exact matches change: (0,0,0) becomes (1,1,1) and (255,0,255) becomes (254,0,255),
    // while (0,0,1) stays. Alpha is never touched.
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
      p[0] = p[1] = p[2] = 1;
    } else if (p[0] == 255 && p[1] == 0 && p[2] == 255) {
      p[0] = 254;
    }
  }
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(&image.pixels[static_cast<std::size_t>(y) * image.width * 4]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;  // a full disk shows only here
}

bool ReadPng(const std::string& path, RgbaImage& image) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // These four steps bring every PNG to 8-bit RGBA: palettes, low-depth greys and transparency
  // chunks are expanded, 16-bit channels cut to 8, grey spread to RGB, and opaque alpha added
  // where the file has none. The buffer size below relies on it.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  // Reading through a table of row pointers gives libpng the whole picture at once, which
  // interlaced files need because their passes revisit rows.
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = &image.pixels[static_cast<std::size_t>(y) * image.width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool WriteJpeg(const std::string& path, const RgbaImage& image, int quality) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  jpeg_compress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  // Holds one line without alpha. Declared ahead of setjmp so that the error return still destroys
  // it.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file.get());
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Picks its defaults from in_color_space, so that must be set first, and the quality must come
  // after or it would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* src = &image.pixels[static_cast<std::size_t>(cinfo.next_scanline) * image.width * 4];
    for (int x = 0; x < image.width; ++x) {
      row[x * 3 + 0] = src[x * 4 + 0];
      row[x * 3 + 1] = src[x * 4 + 1];
      row[x * 3 + 2] = src[x * 4 + 2];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fflush(file.get()) == 0;  // a full disk shows only here
}

bool ReadJpeg(const std::string& path, RgbaImage& image) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  std::vector<std::uint8_t> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file.get());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  image.width = static_cast<int>(cinfo.output_width);
  image.height = static_cast<int>(cinfo.output_height);
  // JPEG has no alpha, and the loop below fills only three bytes of each pixel, so the 255 set
  // here is what makes the picture opaque.
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
  row.resize(static_cast<std::size_t>(image.width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which moves output_scanline on to the next line.
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    std::uint8_t* dst = &image.pixels[static_cast<std::size_t>(y) * image.width * 4];
    for (int x = 0; x < image.width; ++x) {
      dst[x * 4 + 0] = row[x * 3 + 0];
      dst[x * 4 + 1] = row[x * 3 + 1];
      dst[x * 4 + 2] = row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace datakit
