// Image fonts from TrueType bytes: measuring, glyphs, code points above 127,
// refusal of bad faces and the built-in default.
#include <gtest/gtest.h>

#include "platform/gfx/draw.h"
#include "platform/gfx/imagefont.h"
#include "tests/platform_gfx/fixtures.h"

namespace {

class GfxFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (gfxtest::CarlitoBytes().empty()) GTEST_SKIP() << "Carlito is not installed";
    plat::ResetDrawState();
  }
  void TearDown() override { plat::ResetDrawState(); }
  std::unique_ptr<TImageFont> Load(int size) {
    const auto& b = gfxtest::CarlitoBytes();
    return plat::LoadImageFontFromMemory(b.data(), b.size(), size);
  }
};

TEST_F(GfxFontTest, MeasuresInWholePixelsAndGrowsWithTheSize) {
  auto small = Load(20), large = Load(34);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->Size(), 20);
  EXPECT_GE(small->Height(), 20);
  EXPECT_GT(large->Height(), small->Height());
  EXPECT_GT(small->Ascender(), 0);
  EXPECT_LT(small->Descender(), 0);
  plat::SetImageFont(small.get());
  EXPECT_EQ(plat::TextWidth(""), 0);
  EXPECT_EQ(plat::TextHeight(""), small->Height());  // the line height, whatever the text
  EXPECT_EQ(plat::TextHeight("gÅ"), small->Height());
  int wi = plat::TextWidth("Wi");
  EXPECT_EQ(wi, plat::TextWidth("W") + plat::TextWidth("i"));  // advances add up
  EXPECT_GT(plat::TextWidth("W"), plat::TextWidth("i"));
  plat::SetImageFont(large.get());
  EXPECT_GT(plat::TextWidth("Wi"), wi);
}

TEST_F(GfxFontTest, RendersCodePointsAboveAscii) {
  auto font = Load(20);
  ASSERT_TRUE(font);
  for (const char* text : {"é", "Ü", "ß", "ñ", "€", "’"}) {
    size_t pos = 0;
    uint32_t cp = plat::NextCodePoint(text, pos);
    EXPECT_GT(cp, 127u) << text;
    int index = font->CharToGlyph(cp);
    ASSERT_GE(index, 0) << text;
    const TImageFontGlyph* g = font->LoadGlyph(index);
    ASSERT_TRUE(g);
    EXPECT_GT(g->Advance, 0) << text;
    ASSERT_NE(g->Image(), nullptr) << text;
    EXPECT_GT(g->Image()->Width(), 0);
    EXPECT_GT(font->TextWidth(text), 0) << text;
  }
  // A space has an advance but no picture; a missing character has no glyph.
  const TImageFontGlyph* space = font->LoadGlyph(font->CharToGlyph(' '));
  ASSERT_TRUE(space);
  EXPECT_EQ(space->Image(), nullptr);
  EXPECT_GT(space->Advance, 0);
  EXPECT_EQ(font->CharToGlyph(0x2660), -1);  // the font has no card suits
  EXPECT_EQ(font->TextWidth("\xE2\x99\xA0"), 0);
}

TEST_F(GfxFontTest, GlyphsAreWhiteCoverageBelowTheLineTop) {
  auto font = Load(20);
  ASSERT_TRUE(font);
  const TImageFontGlyph* g = font->LoadGlyph(font->CharToGlyph('H'));
  ASSERT_TRUE(g && g->Image());
  EXPECT_GE(g->OffsetY, 0);
  EXPECT_LE(g->OffsetY + g->Image()->Height(), font->Ascender() + 1);
  int opaque = 0;
  for (int y = 0; y < g->Pixels.Height(); ++y)
    for (int x = 0; x < g->Pixels.Width(); ++x) {
      uint32_t p = g->Pixels.ReadPixel(x, y);
      EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
      opaque += (p >> 24) == 255;
    }
  EXPECT_GT(opaque, 10);
  EXPECT_EQ(g->Image()->HandleX(), 0);  // glyph images are not centred
}

// Sizes of one face share its bytes: a font outlives the others made from
// them, and a copy of the bytes gone since does not matter either.
TEST_F(GfxFontTest, SizesOfOneFaceOutliveEachOther) {
  auto bytes = std::make_unique<std::vector<uint8_t>>(gfxtest::CarlitoBytes());
  auto first = plat::LoadImageFontFromMemory(bytes->data(), bytes->size(), 14);
  auto second = plat::LoadImageFontFromMemory(bytes->data(), bytes->size(), 30);
  bytes.reset();
  ASSERT_TRUE(first && second);
  const int width = second->TextWidth("Wide");
  first.reset();
  const TImageFontGlyph* w = second->GlyphFor('W');
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Empty());
  EXPECT_EQ(second->TextWidth("Wide"), width);
  auto third = Load(14);
  ASSERT_TRUE(third);
  EXPECT_LT(third->TextWidth("Wide"), width);
}

TEST_F(GfxFontTest, RefusedFacesAndSizesGiveNull) {
  std::vector<uint8_t> junk(1000, 0x5A);
  EXPECT_EQ(plat::LoadImageFontFromMemory(junk.data(), junk.size(), 20), nullptr);
  EXPECT_EQ(plat::LoadImageFontFromMemory(nullptr, 0, 20), nullptr);
  const auto& b = gfxtest::CarlitoBytes();
  std::vector<uint8_t> cut(b.begin(), b.begin() + 200);
  EXPECT_EQ(plat::LoadImageFontFromMemory(cut.data(), cut.size(), 20), nullptr);
  EXPECT_EQ(plat::LoadImageFontFromMemory(b.data(), b.size(), 0), nullptr);
  EXPECT_EQ(plat::LoadImageFontFromMemory(b.data(), b.size(), -5), nullptr);
  EXPECT_EQ(plat::LoadImageFont("/no/such/font.ttf", 20), nullptr);
  EXPECT_NE(plat::LoadImageFont("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 12), nullptr);
}

TEST(GfxDefaultFont, NoFontSelectedMeansTheBuiltInFont) {
  plat::ResetDrawState();
  EXPECT_EQ(plat::GetImageFont(), nullptr);
  // A fixed-pitch font needing no file: 12 pixels a character, 18 a line.
  EXPECT_EQ(plat::TextHeight(), 18);
  EXPECT_EQ(plat::TextWidth("Hello"), 60);
  EXPECT_EQ(plat::TextWidth("\xC3\xA9t\xC3\xA9"), 36);  // other letters show as "?"
  const TImageFont& font = plat::DefaultImageFont();
  EXPECT_EQ(&font, &plat::DefaultImageFont());
  const TImageFontGlyph* a = font.LoadGlyph(font.CharToGlyph('A'));
  ASSERT_TRUE(a && a->Image());
  EXPECT_EQ(a->Pixels.ReadPixel(0, 0) >> 24, 0u);   // the A's top row starts one grid pixel in
  EXPECT_EQ(a->Pixels.ReadPixel(2, 0) >> 24, 255u);
  EXPECT_EQ(a->Pixels.ReadPixel(0, 13) >> 24, 255u);  // both legs reach the bottom row
  EXPECT_EQ(a->Pixels.ReadPixel(9, 13) >> 24, 255u);
  EXPECT_EQ(font.LoadGlyph(font.CharToGlyph(' '))->Image(), nullptr);
  EXPECT_EQ(font.CharToGlyph(31), -1);
}

TEST(GfxUtf8, CodePointsAndBadBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> cps;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x82\xA1", {0x1F0A1}},
      {"\xE9t\xE9", {0xE9, 't', 0xE9}},    // Latin-1 bytes stand for themselves
      {"\xE2\x82", {0xE2, 0x82}},          // cut short
      {"\xC3(", {0xC3, '('}},              // bad continuation
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> got;
    for (size_t pos = 0; pos < c.text.size();) got.push_back(plat::NextCodePoint(c.text, pos));
    EXPECT_EQ(got, c.cps) << c.text;
  }
}

}  // namespace
