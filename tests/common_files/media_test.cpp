// Pictures, fonts and sounds from the store and through the fatal loaders.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "common/errors.h"
#include "common/pakfile.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/io/folders.h"
#include "platform/io/stream.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// A 40 x 20 PNG: two 20 x 20 cells.
std::string StripPng() {
  TPixmap pixmap(40, 20);
  // One opaque colour fills the whole picture and PNG keeps it exactly, so a test may check a
  // pixel in either cell against the same value.
  pixmap.ClearPixels(0xFF336699);
  auto out = plat::CreateGrowingStream();
  EXPECT_TRUE(SavePixmapPNG(pixmap, *out));
  return std::string(out->Bytes().begin(), out->Bytes().end());
}

// The font belongs to the machine and may be absent, so the tests add it to the pak when it opens
// and skip their font checks otherwise.
const char* kFont = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

TEST(PakMedia, StoreDecodesPicturesFontsAndSounds) {
  TScratchDir dir;
  std::vector<TPakBuilder::Item> items = {{"Strip.png", StripPng(), 2}, {"click.wav", TinyWav(), 4},
                                          {"junk.png", "not a picture", 2}};
  // Without the font the item is simply left out, and the picture and sound checks still run.
  if (std::ifstream in{kFont, std::ios::binary}) {
    items.push_back({"calibri.ttf", std::string(std::istreambuf_iterator<char>(in), {}), 3});
  }
  dir.Put("data.pak", TPakBuilder::V11(items));
  auto store = TPakFileManager::Create(dir.Path(), ".pak");

  auto image = store->GetImage("strip.PNG", -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 40);
  // Loaded whole, the picture is a single frame 40 pixels wide; the next call cuts the same bytes
  // into two cells of 20.
  EXPECT_EQ(image->Frames(), 1);
  auto strip = store->GetAnimImage("strip.png", 20, 20, 0, 2, -1);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->Width(), 20);
  EXPECT_EQ(strip->Frames(), 2);
  // Three cells of 20 would need 60 pixels, but the picture has one row of 40 / 20 = 2 cells.
  // Asking for too many gives null, not a shorter strip.
  EXPECT_EQ(store->GetAnimImage("strip.png", 20, 20, 0, 3, -1), nullptr);
  ASSERT_TRUE(store->GetPixmap("strip.png"));
  EXPECT_EQ(store->GetPixmap("strip.png")->ReadPixel(5, 5), 0xFF336699u);
  // The name and kind say picture but the bytes do not decode. The store answers null for this
  // just as for a missing item, and leaves it to the caller to make it fatal.
  EXPECT_EQ(store->GetImage("junk.png", -1), nullptr);
  EXPECT_EQ(store->GetImage("missing.png", -1), nullptr);

  auto sound = store->GetSound("CLICK.wav", 0);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Rate(), 22050);
  EXPECT_EQ(store->GetSound("junk.png", 0), nullptr);

  // A skip leaves the test at once, so the font checks have to come last.
  if (!store->GetItem("calibri.ttf")) GTEST_SKIP() << "no Carlito font on this machine";
  auto font20 = store->GetImageFont("calibri.ttf", 20, 4);
  ASSERT_TRUE(font20);
  EXPECT_EQ(font20->Size(), 20);
  EXPECT_GT(font20->TextWidth("Tarnwick"), 0);
  // The font itself is good here; a size of zero or below is refused.
  EXPECT_EQ(store->GetImageFont("calibri.ttf", 0, 4), nullptr);
  EXPECT_EQ(store->GetImageFont("calibri.ttf", -3, 4), nullptr);
  EXPECT_EQ(store->GetImageFont("junk.png", 12, 4), nullptr);
}

// Pictures and fonts read the store's bytes again later (a picture's pixels
// come back from them, a font's glyphs are read as first drawn), so they keep
// them after the store is gone.
TEST(PakMedia, PicturesAndFontsOutliveTheStore) {
  TScratchDir dir;
  std::vector<TPakBuilder::Item> items = {{"strip.png", StripPng(), 2}};
  std::ifstream in{kFont, std::ios::binary};
  if (in) items.push_back({"calibri.ttf", std::string(std::istreambuf_iterator<char>(in), {}), 3});
  dir.Put("data.pak", TPakBuilder::V11(items));
  auto store = TPakFileManager::Create(dir.Path(), ".pak");
  auto image = store->GetImage("strip.png", -1);
  // Starts at cell 1 and takes one cell, which is the right half of the picture.
  auto strip = store->GetAnimImage("strip.png", 20, 20, 1, 1, -1);
  ASSERT_TRUE(image && strip);
  plat::ReleaseFreshPixels();  // as the frame loop does after the frame they were loaded for
  EXPECT_FALSE(image->PixelsHeld()) << "the pixels wait for their next use";
  // Reading the font through buffer iterators does not change the state of the file stream, so it
  // still tells whether the font was opened.
  auto font = in ? store->GetImageFont("calibri.ttf", 20, 4) : nullptr;
  store.reset();

  // The pixels were released and the store is gone, so this read has to decode the picture again
  // from the bytes it kept. 39, 19 is the last pixel of the 40 x 20 picture.
  EXPECT_EQ(image->ReadPixel(39, 19), 0xFF336699u);
  EXPECT_EQ(strip->ReadPixel(19, 0), 0xFF336699u);
  if (!font) GTEST_SKIP() << "no Carlito font on this machine";
  // This glyph is asked for the first time after the store went, so it can come from the font's
  // own hold on the bytes alone.
  const TImageFontGlyph* glyph = font->LoadGlyph(font->CharToGlyph('W'));
  ASSERT_TRUE(glyph);
  EXPECT_GT(glyph->Advance, 0);
  EXPECT_FALSE(glyph->Pixels.Empty());
}

TEST(PakMedia, FatalLoadersLowerCaseBelowTheDataFolderAndNameThePathAsGiven) {
  ccGraphicalErrors = 0;
  TScratchDir dir;
  // The data folder is a global setting; it is emptied again at the end so that later tests do not
  // resolve paths against this scratch folder.
  plat::SetDataFolder(dir / "game/");
  dir.Put("game/data/graphics/strip.png", StripPng());
  dir.Put("game/data/sound/click.wav", TinyWav());

  // The files on disk have lower-case names, so on a case-sensitive file system these mixed-case
  // paths open only because the part below the data folder is lower-cased.
  EXPECT_EQ(ccLoadBitmap(dir / "game/data/Graphics/Strip.PNG", -1)->Width(), 40);
  EXPECT_EQ(ccLoadAnimBitmap(dir / "game/data/graphics/STRIP.png", 20, 20, 1, 1, -1)->Frames(), 1);
  EXPECT_TRUE(ccLoadSample(dir / "game/DATA/sound/Click.wav", 0));

  // The capitals are there for the message check: the error must show the path as the caller wrote
  // it, not the lower-cased one that was tried.
  const std::string bitmap = dir / "game/data/graphics/Missing.PNG";
  const std::string sample = dir / "game/data/sound/Missing.OGG";
  const std::vector<std::pair<std::function<void()>, std::string>> failures = {
      {[&] { ccLoadBitmap(bitmap, -1); }, "Error loading bitmap " + bitmap},
      {[&] { ccLoadAnimBitmap(bitmap, 20, 20, 0, 2, -1); }, "Error loading anim bitmap " + bitmap},
      {[&] { ccLoadAnimBitmap(dir / "game/data/graphics/strip.png", 20, 20, 0, 5, -1); },
       "Error loading anim bitmap " + dir / "game/data/graphics/strip.png"},
      {[&] { ccLoadSample(sample, 0); }, "Error loading sample " + sample},
      {[&] { ccLoadFile(sample); }, "Error loading file " + sample},
  };
  // The loads run here, inside the try, and not while the table is built. One of them names a
  // picture that exists but asks for five cells of its two, and gets the same message as a missing
  // file.
  for (const auto& [load, message] : failures) {
    try {
      load();
      ADD_FAILURE() << message;
    } catch (const TRunTimeError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  plat::SetDataFolder("");
}

}  // namespace
