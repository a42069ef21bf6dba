/*
 * Loads small pictures from a temporary folder into a bank and checks how they are named, found,
 * measured and reported missing. The fixture writes the files before giving the bank its path, and
 * Load then builds file names from that path. Entries are held under upper-cased keys that Find
 * matches whatever the case of its argument. Error switches are global, so the fixture sets them
 * before a test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ccimages.h"
#include "common/errors.h"
#include "graphics/graphicshost.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/test_display.h"

namespace {

// A folder of small PNG pictures; fatal errors throw instead of ending the process.
class ImageBank : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("imagebank");
    ASSERT_FALSE(dir.empty());
    savedGraphical = ccGraphicalErrors;
    ccGraphicalErrors = 0;
    Write("cardback1.png", 100, 60, 0xFF2060A0);
    Write("other.png", 101, 61, 0xFF20A060);
    Write("photo.jpg", 30, 20, 0xFFA02060);  // loaders go by content, not by name
    Write("strip.png", 256, 64, 0xFF6060A0);
    bank.SetPath(dir);
  }
  void TearDown() override {
    ccGraphicalErrors = savedGraphical;
    // Tests may switch this off to see the quiet result of Find, so it goes back on here even when
    // an assertion ended the test early.
    ShowErrors = 1;
  }
  void Write(const std::string& file, int w, int h, uint32_t argb) {
    TPixmap px(w, h);
    px.ClearPixels(argb);
    // An ASSERT in a helper leaves only the helper; SetUp goes on with its next line.
    ASSERT_TRUE(plat::SavePixmapPNG(px, dir + "/" + file, 1));
  }
  // The message of the runtime error fn raises, "" when none.
  template <class Fn>
  static std::string FatalMessage(Fn fn) {
    try {
      fn();
    } catch (const TRunTimeError& e) {
      return e.what();
    }
    return "";
  }

  std::string dir;
  int savedGraphical = 0;
  TImageBank bank;
};

TEST_F(ImageBank, KeysAreUpperCasedFileNamesWithDefaultExtension) {
  bank.Load("cardback1", "", -1, 1);
  auto first = bank.Find("CARDBACK1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->w, 100);
  EXPECT_EQ(first->midhandled, 1);
  EXPECT_FLOAT_EQ(first->image->HandleX(), 50.0f);

  bank.Load("cardback1.png", "", -1, 1);  // the same file, replacing the entry
  EXPECT_EQ(bank.Items.size(), 1u);
  // Loading again makes a new object. The old one is kept alive by first, so the two addresses
  // cannot coincide.
  EXPECT_NE(bank.Find("cardback1"), first);

  bank.Load("photo.jpg", "", -1, 0);
  EXPECT_EQ(bank.Find("Photo")->w, 30);
  EXPECT_EQ(bank.Find("PHOTO")->midhandled, 0);

  // A name given by the caller replaces the one from the file, so no OTHER entry appears.
  bank.LoadNoMid("other", "MyCard", -1);
  EXPECT_EQ(bank.Find("mycard")->w, 101);
  EXPECT_EQ(bank.Find("mycard")->name, "MYCARD");
  EXPECT_EQ(bank.FindTImage("MyCard"), bank.Find("MYCARD")->image.get());
  EXPECT_EQ(bank.Items.count("OTHER"), 0u);
}

TEST_F(ImageBank, MissingNamesAndFiles) {
  // While ShowErrors is on a missing name is fatal in Find, but FindTImage just returns null.
  EXPECT_EQ(FatalMessage([&] { bank.Find("nope"); }), "Image 'NOPE' was Not found in the ImageBank");
  EXPECT_EQ(bank.FindTImage("nope"), nullptr);
  ShowErrors = 0;
  EXPECT_EQ(bank.Find("nope"), nullptr);

  // ShowErrors is still 0 here: a missing file is fatal regardless of it, and the failed load
  // leaves no entry behind.
  EXPECT_EQ(FatalMessage([&] { bank.Load("absent", "", -1, 1); }), "Error loading bitmap " + bank.Path + "absent.png");
  EXPECT_EQ(FatalMessage([&] { bank.LoadAnim("absent", 8, 8, 0, 2, -1, 1); }),
            "Error loading anim bitmap " + bank.Path + "absent.png");
  EXPECT_TRUE(bank.Items.empty());
}

TEST_F(ImageBank, PathsSizesAndMemory) {
  TImageBank other;
  other.SetPath(dir + "/");
  EXPECT_EQ(other.Path, bank.Path);
  EXPECT_EQ(bank.Path.back(), '/');
  EXPECT_EQ(bank.CalcRAM(), 0);
  EXPECT_EQ(bank.CalcVRAM(), 0);

  bank.Load("cardback1", "", -1, 1);
  bank.Load("other", "", -1, 1);
  for (const char* name : {"CARDBACK1", "OTHER"}) {
    // Halves are taken in whole pixels, so 101 x 61 gives 50 and 30 just as 100 x 60 does.
    EXPECT_FLOAT_EQ(bank.Find(name)->w2, 50.0f) << name;
    EXPECT_FLOAT_EQ(bank.Find(name)->h2, 30.0f) << name;
  }
  EXPECT_EQ(bank.Find("CARDBACK1")->CalcRAM(), 24000);
  // RAM is 100 * 60 * 4 = 24000 bytes; video memory rounds the sides up to powers of two, 128 * 64
  // * 4 = 32768.
  EXPECT_EQ(bank.Find("CARDBACK1")->CalcVRAM(), 32768);

  bank.LoadAnim("strip", 64, 64, 0, 4, -1, 1);
  auto strip = bank.Find("STRIP");
  // For a strip w is the width of one frame, while the memory figures cover the whole 256 x 64
  // picture.
  EXPECT_EQ(strip->w, 64);
  EXPECT_EQ(strip->image->Frames(), 4);
  EXPECT_EQ(strip->midhandled, 1);
  EXPECT_EQ(strip->CalcRAM(), 65536);
  EXPECT_EQ(strip->CalcVRAM(), 65536);
  bank.LoadAnim("strip", 64, 64, 0, 4, -1, 2);  // mid-handled only for exactly 1
  EXPECT_EQ(bank.Find("STRIP")->midhandled, 0);
  // A picture answers in bytes but the bank in whole kilobytes: 114180 / 1024 gives 111.
  EXPECT_EQ(bank.CalcRAM(), (24000 + 101 * 61 * 4 + 65536) / 1024);
}

TEST_F(ImageBank, ImagesMadeElsewhereAndSpritesFromFiles) {
  std::shared_ptr<TImage> made = plat::CreateImage(16, 8);
  AddToImageBank(made, "particle1", 1, nullptr);
  auto found = images.Find("PARTICLE1");
  EXPECT_EQ(found->image, made);
  EXPECT_EQ(found->w, 16);
  // This bank is global and outlives the test, so the entry is removed again.
  images.Items.clear();

  auto wrapped = TGameImage::CreateFromImage(made, "keep Case", 0);
  EXPECT_EQ(wrapped->name, "keep Case");

  std::shared_ptr<TSprite> sprite;
  {
    testsupport::TFakeGraphics host;
    host.Folder = dir + "/";
    // The fake host must exist during this call, because the folder is read from it. The requested
    // 10, 20 gives way to the screen centre, 400, 300.
    sprite = TSprite::CreateFromFile("cardback1", 10, 20, 1, -1);
  }
  EXPECT_EQ(sprite->w, 100);
  EXPECT_EQ(sprite->image->midhandled, 1);
  EXPECT_FLOAT_EQ(sprite->x, 400.0f);
  EXPECT_FLOAT_EQ(sprite->y, 300.0f);

  // With a single frame the 64 x 64 cell size is ignored and the whole 256 pixel picture is taken.
  auto single = TGameImage::CreateAuto(dir + "/strip.png", 64, 64, 0, 1, -1, 0);
  EXPECT_EQ(single->w, 256);
  EXPECT_EQ(single->name, "STRIP");
}

}  // namespace
