// Pixmaps: pixel access in every format, views, conversions, PNG and JPEG
// decoding, and refusal of bad files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/gfx/pixmap.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "tests/platform_gfx/fixtures.h"
#include "tests/support/test_display.h"

namespace {

using plat::ARGB;

// Writes one ARGB word in each format and reads it back. What a format can't hold is replaced on
// reading: alpha becomes 255 in the 24-bit formats, and colour becomes white in the alpha-only
// one. The I8 case uses equal channels, so the grey is 50 however the three are weighted.
TEST(GfxPixmap, ArgbWordsRoundTripThroughEveryFormat) {
  struct Case {
    TPixelFormat format;
    uint32_t written, read;
  } cases[] = {
      {PF_RGBA8888, ARGB(128, 10, 20, 30), ARGB(128, 10, 20, 30)},
      {PF_BGRA8888, ARGB(128, 10, 20, 30), ARGB(128, 10, 20, 30)},
      {PF_RGB888, ARGB(128, 10, 20, 30), ARGB(255, 10, 20, 30)},  // no alpha kept
      {PF_BGR888, ARGB(128, 10, 20, 30), ARGB(255, 10, 20, 30)},
      {PF_A8, ARGB(77, 10, 20, 30), ARGB(77, 255, 255, 255)},
      {PF_I8, ARGB(255, 50, 50, 50), ARGB(255, 50, 50, 50)},
  };
  for (const auto& c : cases) {
    TPixmap p(3, 2, c.format);
    // Rows are packed without padding: three RGB888 pixels take 9 bytes, not 12.
    EXPECT_EQ(p.Pitch(), 3 * BytesPerPixel(c.format));
    // The last pixel of the last row, where a wrong pitch or pixel size would show.
    p.WritePixel(2, 1, c.written);
    EXPECT_EQ(p.ReadPixel(2, 1), c.read) << "format " << c.format;
    // A new pixmap starts as zero bytes. The formats without alpha read that as opaque black, A8
    // as transparent white, and the others as 0.
    EXPECT_EQ(p.ReadPixel(0, 0), c.format == PF_RGB888 || c.format == PF_BGR888 || c.format == PF_I8
                                     ? ARGB(255, 0, 0, 0)
                                     : c.format == PF_A8 ? ARGB(0, 255, 255, 255) : 0u);
  }
}

TEST(GfxPixmap, OutsidePointsReadZeroAndWriteNothing) {
  TPixmap p(2, 2);
  // The points lie just past an edge. With packed rows, an unchecked write at (2, 0) would fall on
  // (0, 1), where the loop below would find it.
  p.WritePixel(-1, 0, 0xFFFFFFFF);
  p.WritePixel(2, 0, 0xFFFFFFFF);
  p.WritePixel(0, 2, 0xFFFFFFFF);
  EXPECT_EQ(p.ReadPixel(-1, 0), 0u);
  EXPECT_EQ(p.ReadPixel(5, 5), 0u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(p.ReadPixel(x, y), 0u);
}

TEST(GfxPixmap, WindowSharesPixelsAndIsCutToThePixmap) {
  TPixmap p(4, 4);
  // From column 2 of 4 only two columns remain, so the width of 5 becomes 2; rows 1 and 2 both
  // exist, so the height stays.
  TPixmap view = p.Window(2, 1, 5, 2);  // reaches past the right edge
  EXPECT_EQ(view.Width(), 2);
  EXPECT_EQ(view.Height(), 2);
  // A view steps from row to row over the full row of the pixmap it was cut from, so its pitch is
  // not its own width in bytes.
  EXPECT_EQ(view.Pitch(), p.Pitch());
  // (1, 1) in the view is (2 + 1, 1 + 1) = (3, 2) in the pixmap.
  view.WritePixel(1, 1, ARGB(255, 1, 2, 3));
  EXPECT_EQ(p.ReadPixel(3, 2), ARGB(255, 1, 2, 3));
  p.WritePixel(2, 1, ARGB(255, 9, 9, 9));
  EXPECT_EQ(view.ReadPixel(0, 0), ARGB(255, 9, 9, 9));
  TPixmap copy = view.Copy();
  copy.WritePixel(0, 0, 0);
  EXPECT_EQ(p.ReadPixel(2, 1), ARGB(255, 9, 9, 9));  // a copy shares nothing
  // Column 4 is one past the last, so nothing is left of the window.
  EXPECT_TRUE(p.Window(4, 0, 1, 1).Empty());
}

TEST(GfxPixmap, ConvertsToRgbAndBgrRows) {
  TPixmap p(2, 1);
  p.WritePixel(0, 0, ARGB(255, 255, 0, 0));
  p.WritePixel(1, 0, ARGB(255, 1, 2, 3));
  uint8_t bgr[6];
  p.ConvertRow(0, PF_BGR888, bgr);
  // Format names give the byte order in memory: pure red is 0, 0, 255 in BGR and 255, 0, 0 in RGB.
  EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 6), (std::vector<uint8_t>{0, 0, 255, 3, 2, 1}));
  TPixmap rgb = p.Convert(PF_RGB888);
  EXPECT_EQ(rgb.Pitch(), 6);
  EXPECT_EQ(std::vector<uint8_t>(rgb.Row(0), rgb.Row(0) + 6), (std::vector<uint8_t>{255, 0, 0, 1, 2, 3}));
}

TEST(GfxPixmap, PngRoundTripsAtEveryCompressionLevel) {
  TPixmap p(5, 3);
  // Each pixel differs, so swapped rows or columns would show. Alpha is only 10, 50 or 90, and the
  // exact comparison would catch colours that lost precision by being multiplied with it.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) p.WritePixel(x, y, ARGB(40 * y + 10, 50 * x, 7 * y, 200));
  for (int level : {0, 5, 9}) {
    auto bytes = plat::EncodePNG(p, level);
    auto back = plat::LoadPixmapFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(back) << plat::LastImageError();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(back->ReadPixel(x, y), p.ReadPixel(x, y));
  }
  // A 24-bit pixmap is saved without alpha; higher levels make smaller files.
  TPixmap big = gfxtest::Solid(64, 64, ARGB(255, 10, 20, 30));
  // Level 0 stores the data as it is, while a single-coloured picture shrinks greatly at level 9.
  EXPECT_LT(plat::EncodePNG(big.Convert(PF_RGB888), 9).size(), plat::EncodePNG(big.Convert(PF_RGB888), 0).size());
  auto rgb = plat::EncodePNG(p.Convert(PF_RGB888), 9);
  auto back = plat::LoadPixmapFromMemory(rgb.data(), rgb.size());
  ASSERT_TRUE(back);
  // The source pixel had alpha 10; it comes back opaque because the RGB888 copy dropped the alpha
  // before encoding.
  EXPECT_EQ(back->ReadPixel(1, 0), ARGB(255, 50, 0, 200));
}

TEST(GfxPixmap, SavesToAFileAndLoadsItBack) {
  std::string dir = testsupport::MakeTempDir("gfx");
  TPixmap p = gfxtest::Solid(3, 3, ARGB(255, 1, 2, 3));
  ASSERT_TRUE(plat::SavePixmapPNG(p, dir + "/shot.png", 9));
  auto back = plat::LoadPixmap(dir + "/shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ReadPixel(2, 2), ARGB(255, 1, 2, 3));
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(plat::SavePixmapPNG(p, dir + "/no/such/folder/shot.png", 9));
}

// A small picture fits in the file's buffer, so the full disk only shows when
// the buffer is pushed out; that failure must not pass for a saved file.
TEST(GfxPixmap, SavingToAFullDiskFails) {
  // On Linux each write to this device fails as if no space were left.
  if (plat::FileType("/dev/full") == plat::FILETYPE_NONE) GTEST_SKIP() << "no /dev/full here";
  EXPECT_FALSE(plat::SavePixmapPNG(gfxtest::Solid(3, 3, ARGB(255, 1, 2, 3)), "/dev/full", 9));
}

// Rewrites a PNG's header to claim another size (with a valid checksum).
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  // Stores a number with its highest byte first, as PNG does. The vector was passed by value, so
  // the caller's bytes stay as they were.
  auto put = [&](size_t at, uint32_t v) {
    png[at] = v >> 24, png[at + 1] = v >> 16, png[at + 2] = v >> 8, png[at + 3] = v;
  };
  // The 8-byte signature, 4-byte length and 4-byte chunk type put the width at 16 and the height
  // at 20. The checksum follows the 13 data bytes, at 29, and covers type and data: 4 + 13 = 17
  // bytes from 12. It must be computed last, over the new size, or the file would be refused for
  // its checksum and the size limit would never be tested.
  put(16, w);
  put(20, h);
  put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

TEST(GfxPixmap, BadInputGivesNullAndAReason) {
  auto good = gfxtest::Png(gfxtest::Solid(16, 16, ARGB(255, 1, 2, 3)));
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  // The reason is a piece of text that LastImageError must contain. The case of 8193 x 1 has few
  // pixels in all, so it is the length of a side that gets it refused, not the area.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "too short"},
      {"text", text, "Not a PNG or JPEG"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "PNG"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "PNG"},
      {"huge", WithClaimedSize(good, 100000, 100000), "too large"},
      {"just too wide", WithClaimedSize(good, 8193, 1), "too large"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::LoadPixmapFromMemory(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
    EXPECT_NE(plat::LastImageError().find(c.reason), std::string::npos) << c.name << ": " << plat::LastImageError();
  }
  EXPECT_EQ(plat::LoadPixmap("/no/such/picture.png"), nullptr);
  // For a file that can't be read, the message must name the path.
  EXPECT_NE(plat::LastImageError().find("/no/such/picture.png"), std::string::npos);
}

TEST(GfxPixmap, DecodesJpegAndRefusesACutShortOne) {
  std::string dir = testsupport::MakeTempDir("gfxjpg");
  ASSERT_TRUE(plat::SavePixmapPNG(gfxtest::Solid(32, 16, ARGB(255, 200, 40, 90)), dir + "/in.png", 6));
  std::string cmd = "convert-im6.q16 '" + dir + "/in.png' -quality 95 '" + dir + "/out.jpg' 2>/dev/null";
  // The JPEG is made by an outside program; if it is absent or fails, the shell returns non-zero
  // and the test is skipped.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no JPEG encoder on this machine";
  std::vector<uint8_t> jpg;
  {
    std::ifstream in(dir + "/out.jpg", std::ios::binary);
    jpg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto p = plat::LoadPixmapFromMemory(jpg.data(), jpg.size());
  ASSERT_TRUE(p) << plat::LastImageError();
  EXPECT_EQ(p->Width(), 32);
  EXPECT_EQ(p->Height(), 16);
  uint32_t c = p->ReadPixel(10, 8);
  // JPEG is lossy, so each channel may be off by 6: red passes from 194 to 206. Alpha is compared
  // exactly, as JPEG has none and the pixel must be opaque.
  EXPECT_NEAR(static_cast<int>((c >> 16) & 255), 200, 6);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 255), 40, 6);
  EXPECT_NEAR(static_cast<int>(c & 255), 90, 6);
  EXPECT_EQ(c >> 24, 255u);
  // Two thirds of the file still hold a sound header and part of the picture; the loader must
  // return null rather than a half-filled pixmap.
  std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + jpg.size() * 2 / 3);
  EXPECT_EQ(plat::LoadPixmapFromMemory(cut.data(), cut.size()), nullptr);
  std::vector<uint8_t> headerOnly(jpg.begin(), jpg.begin() + 20);
  EXPECT_EQ(plat::LoadPixmapFromMemory(headerOnly.data(), headerOnly.size()), nullptr);
}

}  // namespace
