// The BMP writer and the screenshot file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "common/ccimages.h"
#include "common/screenshot.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/io/stream.h"
#include "tests/support/test_display.h"

namespace {

// Runs the writer into memory, so the tests can check exact byte offsets without touching the
// disk.
std::vector<uint8_t> Bmp(const TPixmap& pixmap) {
  plat::TMemoryStream out;
  ccWriteBMP(out, pixmap);
  return out.Bytes();
}

// Reads four bytes at the given offset, lowest first, as BMP header fields are stored. The top
// byte is cast to unsigned before the shift because a value of 128 or more, shifted by 24, would
// overflow int. There is no bounds check, so the caller must ensure that at + 3 lies inside the
// buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(Bmp, SizesAndHeader) {
  struct Case {
    int w, h;
    size_t fileSize;
  };
  // Rows of 3 bytes per pixel are padded to a multiple of 4 after a 54-byte header. Width 1 gives
  // 3 bytes, padded to 4, so 58 in total; 4x2 needs no padding, 2 * 12 + 54 = 78; width 5 gives
  // 15, padded to 16, so 70.
  for (const Case& c : {Case{1, 1, 58}, Case{4, 2, 78}, Case{5, 1, 70}}) {
    const auto b = Bmp(TPixmap(c.w, c.h));
    ASSERT_EQ(b.size(), c.fileSize) << c.w << "x" << c.h;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), c.fileSize);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), static_cast<uint32_t>(c.w));
    EXPECT_EQ(U32(b, 22), static_cast<uint32_t>(c.h));
    EXPECT_EQ(b[26], 1);
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(U32(b, 34), c.fileSize - 54);
    EXPECT_EQ(U32(b, 38), 2834u);
  }
}

TEST(Bmp, BottomRowFirstInBlueGreenRed) {
  TPixmap pixmap(2, 2);
  pixmap.WritePixel(0, 0, 0xFFFF0000u);  // red, top left
  pixmap.WritePixel(1, 1, 0xFF0000FFu);  // blue, bottom right
  const auto b = Bmp(pixmap);
  // Row y = 1 first: black, then blue, then 2 padding bytes.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 62), (std::vector<uint8_t>{0, 0, 0, 0xFF, 0, 0, 0, 0}));
  // Row y = 0: red stored 00 00 FF.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 62, b.begin() + 65), (std::vector<uint8_t>{0, 0, 0xFF}));
}

TEST(Bmp, SaveImageWritesFileOrNothing) {
  const std::string dir = testsupport::MakeTempDir("bmp");
  auto image = plat::CreateImage(3, 1);
  image->WritePixel(0, 0, 0xFFFF0000u);
  ccSaveImage(*image, dir + "/red.bmp");
  // Three pixels take 9 bytes, padded to 12, behind the 54-byte header.
  EXPECT_EQ(std::filesystem::file_size(dir + "/red.bmp"), 54u + 12u);
  ccSaveImage(*image, dir + "/missing/red.bmp");  // no such folder: nothing, no failure
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
  ccConvertJPGToBMP(dir + "/none.png", dir + "/none.bmp");
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.bmp"));
}

TEST(Screenshot, NamedAfterTheMomentInTheGivenFolder) {
  EXPECT_TRUE(std::regex_match(ccScreenShotName(), std::regex(R"(\d{4}-\d\d-\d\d \d{6} screenshot\.png)")));
  const std::string dir = testsupport::MakeTempDir("shot");
  // With an empty folder the shot goes to the current directory.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const std::string here = ccScreenShot("");
  // Put back before the assertions, since a failing ASSERT leaves the test at once and later tests
  // would run in the scratch folder.
  std::filesystem::current_path(cwd);
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(std::filesystem::path(here).parent_path(), std::filesystem::path(dir));
  std::ifstream in(here, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Byte 25 is the PNG colour type: 8 signature bytes, 4 for the chunk length, 4 for its type, 4
  // each for width and height, and 1 for the bit depth come before it.
  EXPECT_EQ(bytes[25], 2);  // RGB, no alpha
  // A folder without its "/" runs into the name.
  const std::string joined = ccScreenShot(dir + "/x");
  EXPECT_EQ(std::filesystem::path(joined).filename().string().substr(0, 1), "x");
}

}  // namespace
