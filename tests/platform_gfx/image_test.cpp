// Images: loading with the mask colour, frame strips, handles, pixel access.
#include <gtest/gtest.h>

#include <array>

#include "platform/gfx/decodeahead.h"
#include "platform/gfx/image.h"
#include "platform/io/stream.h"
#include "tests/platform_gfx/fixtures.h"

namespace {

using plat::ARGB;

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

class GfxImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetMaskColor(0, 0, 0);
    plat::AutoMidHandle(false);
  }
  void TearDown() override {
    plat::SetMaskColor(0, 0, 0);
    plat::AutoMidHandle(false);
  }
};

TEST_F(GfxImageTest, MaskColourTurnsTransparentOnlyWithTheMaskFlag) {
  TPixmap p = gfxtest::Solid(3, 1, kRed);
  p.WritePixel(0, 0, kMagenta);
  p.WritePixel(1, 0, kBlack);
  auto bytes = gfxtest::Png(p);
  struct Case {
    int mr, mg, mb, flags;
    uint32_t px0, px1;
  } cases[] = {
      {255, 0, 255, -1, 0, kBlack},                 // start-up: magenta goes
      {0, 0, 0, -1, kMagenta, 0},                   // later: black goes
      {255, 0, 255, FILTEREDIMAGE, kMagenta, kBlack},  // no mask flag: nothing goes
      {255, 0, 255, MASKEDIMAGE, 0, kBlack},
  };
  for (const auto& c : cases) {
    plat::SetMaskColor(c.mr, c.mg, c.mb);
    auto img = plat::LoadImageFromMemory(bytes.data(), bytes.size(), c.flags);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->ReadPixel(0, 0), c.px0);
    EXPECT_EQ(img->ReadPixel(1, 0), c.px1);
    EXPECT_EQ(img->ReadPixel(2, 0), kRed);
    int r, g, b;
    img->GetMaskColor(r, g, b);
    EXPECT_EQ(r, c.mr);
    EXPECT_EQ(b, c.mb);
  }
  // Changing the mask colour later does not touch images already loaded.
  plat::SetMaskColor(255, 0, 255);
  auto img = plat::LoadImageFromMemory(bytes.data(), bytes.size());
  plat::SetMaskColor(255, 0, 0);
  EXPECT_EQ(img->ReadPixel(2, 0), kRed);
}

TEST_F(GfxImageTest, FrameStripsAreCutLeftToRightTopToBottom) {
  // A 3 x 2 grid of 4 x 2 cells, cell k filled with colour k.
  TPixmap sheet(12, 4);
  for (int k = 0; k < 6; ++k) {
    TPixmap cell = sheet.Window((k % 3) * 4, (k / 3) * 2, 4, 2);
    cell.ClearPixels(ARGB(255, 10 * (k + 1), 0, 0));
  }
  auto bytes = gfxtest::Png(sheet);
  auto strip = plat::LoadAnimImageFromMemory(bytes.data(), bytes.size(), 4, 2, 2, 3);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->Width(), 4);
  EXPECT_EQ(strip->Height(), 2);
  EXPECT_EQ(strip->Frames(), 3);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(strip->ReadPixel(3, 1, f), ARGB(255, 10 * (f + 3), 0, 0)) << f;
  EXPECT_EQ(plat::LoadAnimImageFromMemory(bytes.data(), bytes.size(), 4, 2, 4, 3), nullptr);  // 7 cells asked
  EXPECT_EQ(plat::LoadAnimImageFromMemory(bytes.data(), bytes.size(), 0, 2, 0, 1), nullptr);
  EXPECT_EQ(plat::LoadAnimImageFromMemory(bytes.data(), bytes.size(), 13, 2, 0, 1), nullptr);
}

TEST_F(GfxImageTest, HandlesFollowTheAutomaticCentreSwitch) {
  auto plain = plat::CreateImage(101, 61);
  EXPECT_EQ(plain->HandleX(), 0);
  plat::AutoMidHandle(true);
  auto centred = plat::CreateImage(101, 61);
  EXPECT_EQ(centred->HandleX(), 50);
  EXPECT_EQ(centred->HandleY(), 30);
  auto bytes = gfxtest::Png(gfxtest::Solid(8, 6, kRed));
  EXPECT_EQ(plat::LoadImageFromMemory(bytes.data(), bytes.size())->HandleY(), 3);
  centred->SetHandle(0, 0);
  EXPECT_EQ(centred->HandleX(), 0);
  plain->MidHandle();
  EXPECT_EQ(plain->HandleX(), 50);
}

TEST_F(GfxImageTest, LockedPixelsAreSeenAfterUnlockAndClonesAreDeep) {
  auto img = plat::CreateImage(4, 4, 2);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->ReadPixel(0, 0, 1), 0u);  // new frames are transparent
  uint32_t v = img->FrameVersion(1);
  img->Lock(1).WritePixel(2, 3, kRed);
  img->Unlock(1);
  EXPECT_GT(img->FrameVersion(1), v);
  EXPECT_EQ(img->ReadPixel(2, 3, 1), kRed);
  img->SetHandle(1, 2);
  auto copy = img->Clone();
  img->WritePixel(2, 3, 0, 1);
  EXPECT_EQ(copy->ReadPixel(2, 3, 1), kRed);
  EXPECT_EQ(copy->Frames(), 2);
  EXPECT_EQ(copy->HandleY(), 2);
  // Frame numbers outside the strip are held to it, never read out of bounds.
  EXPECT_EQ(img->ReadPixel(0, 0, 99), img->ReadPixel(0, 0, 1));
}

TEST_F(GfxImageTest, ImagesComeFromStreamsAndPixmapsToo) {
  auto bytes = gfxtest::Png(gfxtest::Solid(5, 5, kRed));
  auto stream = plat::CreateMemoryStream(bytes);
  auto fromStream = plat::LoadImage(*stream);
  ASSERT_TRUE(fromStream);
  EXPECT_EQ(fromStream->Width(), 5);
  TPixmap rgb = gfxtest::Solid(2, 2, kRed).Convert(PF_BGR888);
  auto fromPixmap = plat::LoadImageFromPixmap(rgb);
  ASSERT_TRUE(fromPixmap);
  EXPECT_EQ(fromPixmap->ReadPixel(1, 1), kRed);
}

TEST_F(GfxImageTest, BadFilesAndSizesGiveNull) {
  EXPECT_EQ(plat::LoadImage("/no/such/file.png"), nullptr);
  std::vector<uint8_t> junk(100, 0x42);
  EXPECT_EQ(plat::LoadImageFromMemory(junk.data(), junk.size()), nullptr);
  EXPECT_EQ(plat::CreateImage(0, 10), nullptr);
  EXPECT_EQ(plat::CreateImage(9000, 10), nullptr);
  EXPECT_EQ(plat::CreateImage(8000, 8000, 4), nullptr);
  EXPECT_NE(plat::LastImageError(), "");
}

// A picture read from a file keeps only the file's bytes once its pixels are
// let go, and gives the same pixels, mask and cells when next asked; a
// changed picture keeps its own pixels.
TEST_F(GfxImageTest, PicturesFromFilesLetGoOfTheirPixelsAndDecodeThemAgain) {
  TPixmap strip = gfxtest::Solid(6, 2, kRed);
  for (int x = 0; x < 6; ++x) strip.WritePixel(x, 1, ARGB(255, 10 * x, 20, 30));
  strip.WritePixel(4, 0, kMagenta);
  const auto bytes = gfxtest::Png(strip);
  plat::SetMaskColor(255, 0, 255);
  auto cells = plat::LoadAnimImageFromMemory(bytes.data(), bytes.size(), 2, 2, 1, 2);
  ASSERT_TRUE(cells);
  plat::SetMaskColor(0, 0, 0);
  EXPECT_TRUE(cells->PixelsHeld()) << "decoded at load and kept for the frame";
  plat::ReleaseFreshPixels();
  EXPECT_FALSE(cells->PixelsHeld()) << "then only the bytes are kept";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(cells->ReadPixel(0, 1, 0), ARGB(255, 20, 20, 30)) << round;
    EXPECT_EQ(cells->ReadPixel(1, 1, 1), ARGB(255, 50, 20, 30));
    EXPECT_EQ(cells->ReadPixel(0, 0, 1), 0u) << "the mask of the load, not the current one";
    EXPECT_TRUE(cells->PixelsHeld());
    cells->ReleasePixels();
    EXPECT_FALSE(cells->PixelsHeld());
  }
  auto copy = cells->Clone();
  EXPECT_EQ(copy->ReadPixel(1, 0, 1), kRed);

  cells->WritePixel(0, 0, kBlack, 1);
  cells->ReleasePixels();
  EXPECT_TRUE(cells->PixelsHeld()) << "a changed picture is its own";
  EXPECT_EQ(cells->ReadPixel(0, 0, 1), kBlack);
  EXPECT_EQ(cells->ReadPixel(0, 1, 0), ARGB(255, 20, 20, 30));

  auto made = plat::LoadImageFromPixmap(strip);
  made->ReleasePixels();
  EXPECT_TRUE(made->PixelsHeld()) << "a picture made in memory has nothing to decode again";
}

// A whole picture is loaded without copying its pixels: it still gets the
// mask of its load, its size and handle, the same pixels once let go and
// decoded again, and pixels of another layout are converted.
TEST_F(GfxImageTest, AWholePictureTakesItsDecodedPixelsAsItsFrame) {
  TPixmap picture = gfxtest::Solid(3, 2, kRed);
  picture.WritePixel(1, 0, kMagenta);
  picture.WritePixel(2, 1, kBlack);
  const auto bytes = gfxtest::Png(picture);
  plat::SetMaskColor(255, 0, 255);
  plat::AutoMidHandle(true);
  auto image = plat::LoadImageFromMemory(bytes.data(), bytes.size(), MASKEDIMAGE);
  plat::SetMaskColor(0, 0, 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 3);
  EXPECT_EQ(image->Height(), 2);
  EXPECT_EQ(image->Frames(), 1);
  EXPECT_EQ(image->HandleX(), 1);
  EXPECT_EQ(image->HandleY(), 1);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(image->ReadPixel(0, 0), kRed) << round;
    EXPECT_EQ(image->ReadPixel(1, 0), 0u) << round;
    EXPECT_EQ(image->ReadPixel(2, 1), kBlack) << round;
    EXPECT_EQ(image->Frame(0).Pitch(), 12) << round;
    image->ReleasePixels();
  }

  TPixmap rgb(2, 1, PF_RGB888);
  rgb.WritePixel(0, 0, kRed);
  rgb.WritePixel(1, 0, ARGB(255, 1, 2, 3));
  TImage made(std::move(rgb));
  EXPECT_EQ(made.Frame(0).Format(), PF_RGBA8888);
  EXPECT_EQ(made.ReadPixel(0, 0), kRed);
  EXPECT_EQ(made.ReadPixel(1, 0), ARGB(255, 1, 2, 3));

  // Pixels set over only part of a frame leave the rest transparent.
  made.SetFramePixels(0, gfxtest::Solid(1, 1, kBlack));
  EXPECT_EQ(made.ReadPixel(0, 0), kBlack);
  EXPECT_EQ(made.ReadPixel(1, 0), 0u);
}

}  // namespace

#include "platform/gfx/atlas.h"

namespace {

// The texture atlas hands out rectangles that never overlap, and takes freed
// space back for frames of about the same height.
TEST(GfxAtlas, RegionsNeverOverlapAndFreedSpaceIsReused) {
  using namespace plat::detail;
  struct Region {
    int page, x, y, w, h;
  };
  std::vector<Region> live;
  uint32_t seed = 12345;
  auto rnd = [&](int n) { return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % n; };
  auto allocate = [&](int w, int h) {
    Region r{0, 0, 0, w, h};
    r.page = AtlasAllocate(w, h, true, r.x, r.y);
    live.push_back(r);
  };
  auto overlapFree = [&] {
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) {
        const Region &a = live[i], &b = live[j];
        if (a.page != b.page) continue;
        bool apart = a.x + a.w + kAtlasGutter <= b.x - kAtlasGutter || b.x + b.w + kAtlasGutter <= a.x - kAtlasGutter ||
                     a.y + a.h + kAtlasGutter <= b.y - kAtlasGutter || b.y + b.h + kAtlasGutter <= a.y - kAtlasGutter;
        if (!apart) return false;
      }
    return true;
  };
  for (int i = 0; i < 300; ++i) allocate(8 + rnd(120), 8 + rnd(120));
  EXPECT_TRUE(overlapFree());
  for (const Region& r : live) {
    EXPECT_GE(r.x, kAtlasGutter);
    EXPECT_LE(r.x + r.w + kAtlasGutter, kAtlasPageSize);
    EXPECT_LE(r.y + r.h + kAtlasGutter, kAtlasPageSize);
  }
  size_t pages = AtlasPages().size();
  // Free every other region and ask for the same sizes again: no new pages.
  std::vector<Region> again;
  for (size_t i = 0; i < live.size(); i += 2) {
    AtlasFree(live[i].page, live[i].x, live[i].y, live[i].w, live[i].h);
    again.push_back(live[i]);
  }
  std::vector<Region> kept;
  for (size_t i = 1; i < live.size(); i += 2) kept.push_back(live[i]);
  live = kept;
  for (const Region& r : again) allocate(r.w, r.h);
  EXPECT_TRUE(overlapFree());
  EXPECT_EQ(AtlasPages().size(), pages);
  // A big frame gets a page of its own, given back when it is freed.
  Region big{0, 0, 0, 800, 600};
  big.page = AtlasAllocate(800, 600, true, big.x, big.y);
  EXPECT_TRUE(AtlasPages()[big.page].Solo);
  AtlasFree(big.page, big.x, big.y, 800, 600);
  EXPECT_FALSE(AtlasPages()[big.page].InUse);
  for (const Region& r : live) AtlasFree(r.page, r.x, r.y, r.w, r.h);
}

// A shared page is only as large as its frames need: it starts small and
// doubles the side they need, down for new shelves, across for full ones.
TEST(GfxAtlas, SharedPagesAreSizedToWhatTheyHold) {
  using namespace plat::detail;
  // Small frames go wherever earlier ones left room, until one starts a page.
  std::vector<std::array<int, 5>> held;  // page, x, y, w, h
  int x = 0, y = 0, first = -1;
  while (first < 0 && held.size() < 5000) {
    const int at = AtlasAllocate(300, 20, false, x, y);
    held.push_back({at, x, y, 300, 20});
    if (AtlasPages()[at].Items == 1) first = at;
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(AtlasPages()[first].Width, 512) << "one small frame, one small page";
  EXPECT_EQ(AtlasPages()[first].Height, kAtlasMinSide);
  // A second one takes a new shelf in the room there is; a third widens the
  // page and joins the first on its shelf.
  int at = AtlasAllocate(300, 20, false, x, y);
  held.push_back({at, x, y, 300, 20});
  EXPECT_EQ(at, first);
  EXPECT_EQ(y, 20 + 3 * kAtlasGutter);
  at = AtlasAllocate(300, 20, false, x, y);
  held.push_back({at, x, y, 300, 20});
  EXPECT_EQ(at, first);
  EXPECT_EQ(y, kAtlasGutter);
  EXPECT_EQ(AtlasPages()[first].Width, 1024);
  EXPECT_EQ(AtlasPages()[first].Height, kAtlasMinSide);
  for (int h : {40, 70, 110, 160, 230, 330, 470}) {
    at = AtlasAllocate(300, h, false, x, y);
    ASSERT_EQ(at, first) << "the page grows rather than a new one starting";
    held.push_back({at, x, y, 300, h});
    const TAtlasPage& p = AtlasPages()[first];
    EXPECT_EQ(p.Width, 1024) << "frames of new heights go below the others";
    EXPECT_GE(p.Height, p.NextY);
    EXPECT_LT(p.Height / 2, p.NextY) << "no more than twice what it holds";
    EXPECT_EQ(p.Height & (p.Height - 1), 0) << "a power of two";
    EXPECT_LE(y + h + kAtlasGutter, p.Height);
  }
  for (const auto& r : held) AtlasFree(r[0], r[1], r[2], r[3], r[4]);
}

}  // namespace

// Pictures decoded ahead on worker threads: the loader gets the same pixels
// as decoding them itself, and a damaged picture still reports its error
// where it is loaded.
TEST_F(GfxImageTest, APictureDecodedAheadLoadsTheSameAndADamagedOneStillSaysWhy) {
  TPixmap strip = gfxtest::Solid(5, 3, kRed);
  strip.WritePixel(2, 1, ARGB(255, 1, 2, 3));
  const auto png = gfxtest::Png(strip);
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const int before = plat::PicturesDecodedAheadTaken();
  plat::DecodePictureAhead(std::make_shared<const std::vector<uint8_t>>(png));
  plat::DecodePictureAhead(std::make_shared<const std::vector<uint8_t>>(cut));
  plat::WaitPicturesDecodedAhead();

  auto image = plat::LoadImageFromMemory(png.data(), png.size(), 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(plat::PicturesDecodedAheadTaken() - before, 1);
  EXPECT_EQ(image->ReadPixel(2, 1), ARGB(255, 1, 2, 3));
  EXPECT_EQ(image->ReadPixel(4, 2), kRed);

  EXPECT_FALSE(plat::LoadImageFromMemory(cut.data(), cut.size(), 0));
  EXPECT_FALSE(plat::LastImageError().empty());
  EXPECT_EQ(plat::PicturesDecodedAheadTaken() - before, 1);
  plat::DropPicturesDecodedAhead();
}
