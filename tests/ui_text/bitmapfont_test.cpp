// Bitmap fonts: the descriptor reader (including damaged descriptors), the
// measures and the drawing of one line, recorded without a display.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/textshadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/support/test_display.h"
#include "tests/ui_text/fixtures.h"
#include "ui/bitmapfont.h"

namespace {

using plat::TDrawOp;
using uitest::Bytes;
using uitest::Descriptor;
using uitest::Glyph;

// A font with a page of 128 x 64 and the glyphs given.
std::unique_ptr<TBitmapFont> Font(const std::vector<std::string>& glyphs, const std::string& scaleLine = "",
                                  int lineHeight = 0) {
  // The handle goes to 0, 0 so that a glyph is placed by its top-left corner and no image handle
  // shifts the expected positions.
  auto f = std::make_unique<TBitmapFont>();
  f->Image = plat::CreateImage(128, 64, 1, 0);
  f->Image->SetHandle(0, 0);
  f->ReadDescriptor(Bytes(Descriptor(glyphs, scaleLine, lineHeight)), 0);
  return f;
}

// "ABCXYZ" of height 20, A advancing 10 and B 12.
std::vector<std::string> Letters() {
  std::vector<std::string> g;
  const char* letters = "ABCXYZ";
  // Cells are 12 apart and 10 wide, so B starts at 12 and Z ends at 70, inside the page and
  // unclipped. The x offset of 1 and y offset of 2 turn up again in each expected drawing
  // position.
  for (int i = 0; i < 6; ++i) g.push_back(Glyph(letters[i], i * 12, 0, 10, 20, 1, 2, i == 1 ? 12 : 10));
  return g;
}

TEST(BitmapFontReader, ReadsGlyphsScaleAndPage) {
  auto f = Font(Letters());
  EXPECT_EQ(f->ScaleFactor, 1.0);
  EXPECT_EQ(f->NumChars, 6);
  EXPECT_EQ(f->TextureW, 128);
  EXPECT_EQ(f->TextureH, 64);
  EXPECT_EQ(f->ID['B'], 'B');
  EXPECT_EQ(f->xPos['B'], 12);
  EXPECT_EQ(f->xAdvance['B'], 12);
  EXPECT_EQ(f->yOffset['A'], 2);

  auto scaled = Font(Letters(), "scaleF=2.00");
  EXPECT_EQ(scaled->ScaleFactor, 2.0);
  EXPECT_EQ(scaled->StringWidth("AB"), 2 * f->StringWidth("AB"));
  // The six heights give 120 / 5 = 24, which the scale doubles.
  EXPECT_EQ(scaled->StringHeight("ABCXYZ"), 48.0);
  EXPECT_EQ(Font(Letters(), "ScaleF=1.50")->ScaleFactor, 1.5);
  // A scale line without a usable value leaves the font unscaled.
  EXPECT_EQ(Font(Letters(), "SCALEFACTOR")->ScaleFactor, 1.0);
  EXPECT_EQ(Font(Letters(), "scaleF=-2.0")->ScaleFactor, 1.0);

  // yOffsetAdjust moves every glyph; a later line for the same code replaces it.
  auto g = std::make_unique<TBitmapFont>();
  auto glyphs = Letters();
  glyphs.push_back(Glyph('A', 0, 30, 9, 9, 0, 0, 7));
  // The adjustment of 3 is added to B's y offset of 2. The second A line comes last, so its
  // advance of 7 and y of 30 win.
  g->ReadDescriptor(Bytes(Descriptor(glyphs)), 3);
  EXPECT_EQ(g->yOffset['B'], 5);
  EXPECT_EQ(g->xAdvance['A'], 7);
  EXPECT_EQ(g->yPos['A'], 30);
}

TEST(BitmapFontReader, OverflowSlotsGrowAndAreFound) {
  std::vector<std::string> glyphs;
  for (int i = 0; i < 151; ++i) glyphs.push_back(Glyph(1000 + i, 0, 0, 4, 4, 0, 0, 5));
  auto f = std::make_unique<TBitmapFont>();
  // The first 256 slots are there from the start and codes above 255 go behind them: 256 + 150 =
  // 406. One more glyph makes the arrays grow by 100, to 506.
  f->ReadDescriptor(Bytes(Descriptor({glyphs.begin(), glyphs.begin() + 150})), 0);
  EXPECT_EQ(f->ArraySize, 406);
  f = std::make_unique<TBitmapFont>();
  f->ReadDescriptor(Bytes(Descriptor(glyphs)), 0);
  EXPECT_EQ(f->ArraySize, 506);
  EXPECT_EQ(f->NumExtraChars, 151);
  EXPECT_EQ(f->width.size(), 506u);
  // 1150 is the 151st extra code, so it sits at 256 + 150, the first slot gained by the growth.
  EXPECT_EQ(f->FindCode(1150), 406);
  EXPECT_EQ(f->FindChar("\xE2\x82\xAC"), 0);  // U+20AC is not held
  EXPECT_EQ(f->StringWidth("\xCF\xA8\xCF\xA8"), 10.0);  // U+03E8 (1000), twice
}

TEST(BitmapFontReader, DamagedDescriptorsNeverReachOutsideThePage) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", "info x\ncommon scaleW="},
      {"key at the line end", "info\ncommon\npage\nchars\nchar id=65 x=3 y=4 width=5 height=6 xadvance="},
      {"zero bytes and junk",
       std::string("info") + '\0' + "common scaleW=9999" + '\0' + "\xFF\xFE" + "char id=-4 x=1\nchar id=66"},
      {"garbage", std::string(5000, '=')},
  };
  // Each input gets a fresh font, so no glyph survives from the case before. The zero bytes are
  // joined in as single characters because a plain literal would end at the first of them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmapFont f;
    f.ReadDescriptor(Bytes(c.bytes), 0);
    EXPECT_LE(f.NumChars, 1);
    EXPECT_GE(f.StringWidth("AB"), 0.0);
  }
  TBitmapFont cut;
  cut.ReadDescriptor(Bytes("info\ncommon\npage\nchars\nchar id=65 x=3 y=4 width=5 height=6 xadvance="), 0);
  // A key with no value after it reads as 0, while the fields before it on the line are kept.
  EXPECT_EQ(cut.width['A'], 5);
  EXPECT_EQ(cut.xAdvance['A'], 0);

  // Rectangles are clipped to the page (128 x 64).
  auto f = Font({Glyph('A', 120, 60, 20, 20, 0, 0, 5), Glyph('B', -10, 10, 30, 999, 0, 0, 5),
                 Glyph('C', 500, 500, 10, 10, 0, 0, 5)});
  // A would reach 140 by 80, so 128 - 120 = 8 columns and 64 - 60 = 4 rows remain.
  EXPECT_EQ(f->width['A'], 8);
  EXPECT_EQ(f->height['A'], 4);
  // B starts 10 left of the page: x moves to 0 and the width loses those 10. The height stops at
  // the page edge, 64 - 10 = 54.
  EXPECT_EQ(f->xPos['B'], 0);
  EXPECT_EQ(f->width['B'], 20);
  EXPECT_EQ(f->height['B'], 54);
  // C starts beyond both edges, so its sizes become 0 rather than negative.
  EXPECT_EQ(f->width['C'], 0);
  EXPECT_EQ(f->height['C'], 0);

  // The glyph count is capped at what NumChars can count.
  std::string many = Descriptor({});
  many.resize(many.find("kerning"));
  // 66000 is below 90000, so the remainder never wraps: the codes 300 to 66299 are all different
  // and each needs an extra slot.
  for (int i = 0; i < 66000; ++i) many += "char id=" + std::to_string(300 + i % 90000) + " width=1\n";
  TBitmapFont big;
  big.ReadDescriptor(Bytes(many), 0);
  // 65535 is the largest 16-bit unsigned value. The last 465 glyph lines are dropped instead of
  // wrapping the count round to a small number.
  EXPECT_EQ(big.NumChars, 65535);
  EXPECT_EQ(big.NumExtraChars, 65535);
}

TEST(BitmapFontMeasure, WidthsHeightsAndTruncation) {
  auto f = Font(Letters(), "", 0);
  f->CharGap = 2;
  EXPECT_EQ(f->StringWidth(""), 0.0);
  EXPECT_EQ(f->StringWidth("AB"), 10 + 12 + 2);
  EXPECT_EQ(f->StringWidth("A?"), 10 + 0 + 2);  // a missing glyph advances by the gap
  EXPECT_EQ(f->StringHeight("ABCXYZ"), 24.0);   // 120 / 5
  EXPECT_EQ(f->StringHeight("A"), 20.0);         // one glyph: its own height
  EXPECT_EQ(f->StringHeight("??"), 0.0);
  auto lined = Font(Letters(), "", 26);
  EXPECT_EQ(lined->StringHeight("A"), 26.0);  // one glyph or none: the line height
  EXPECT_EQ(lined->StringHeight(""), 26.0);
  // The switch is static and so shared by all fonts; it must go back to 1 or later tests would
  // measure by the other rule.
  TBitmapFont::UseBuggedStringHeight = 0;
  EXPECT_EQ(lined->StringHeight("ABCXYZ"), 20.0);
  TBitmapFont::UseBuggedStringHeight = 1;

  // "A" 10, "AB" 24, "ABA" 36, "ABAB" 50.
  EXPECT_EQ(f->TruncateString("ABAB", 36), "ABA");
  // A width equal to the limit fits, as with 36 above; one pixel less drops the last letter.
  EXPECT_EQ(f->TruncateString("ABAB", 35), "AB");
  EXPECT_EQ(f->TruncateString("ABAB", 5), "");
}

TEST(BitmapFontDraw, PlacesGlyphsAndAlignsTheLine) {
  auto f = Font(Letters());
  uitest::TRecording rec;
  f->DrawAligned("AB", 100.4f, 50.4f, 0, 1, 1, 0);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].X, 101);  // 100.4 + xoffset 1, rounded
  EXPECT_EQ(quads[0].Y, 52);
  EXPECT_EQ(quads[1].X, 111);  // after the advance of 10
  EXPECT_EQ(quads[1].SX, 12);
  EXPECT_EQ(quads[1].SW, 10);

  const struct {
    int alignment;
    float x, y;  // first glyph position without rounding
  } cases[] = {{1, 100 - 11 + 1, 50 + 2}, {2, 100 - 22 + 1, 50 + 2}, {3, 100 - 11 + 1, 50 - 12 + 2}};
  // "AB" is 22 wide, so centring moves it left by 11 and right alignment by 22. Alignment 3 also
  // moves it up by 12, half of the 24 that "ABCXYZ" measures.
  for (const auto& c : cases) {
    // Records pile up until cleared; without this, index 0 would still be a glyph of an earlier
    // case.
    rec.Rec.Clear();
    f->DrawAligned("AB", 100, 50, c.alignment, 0, 0, 0);
    ASSERT_EQ(rec.Of(TDrawOp::SubImageRect).size(), 2u) << c.alignment;
    EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].X, c.x) << c.alignment;
    EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].Y, c.y) << c.alignment;
  }
  rec.Rec.Clear();
  f->DrawAligned("AB", 100, 50, 4, 0, 0, 0);
  EXPECT_TRUE(rec.Rec.Records.empty());

  // At a drawing scale of 2 no horizontal rounding happens.
  plat::SetScale(2, 1);
  f->DrawAligned("A", 100.4f, 50.4f, 0, 1, 1, 0);
  // The x offset is scaled too: 100.4 + 1 x 2 = 102.4. The vertical scale is still 1, so y is
  // rounded to 52.
  EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].X, 102.4f);
  EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].Y, 52);
}

TEST(BitmapFontDraw, ShadowPassAndLongTexts) {
  auto f = Font(Letters());
  uitest::TRecording rec;
  ccShadowTextSet(3, 4, 0.5f);
  ccTextAlpha = 0.8f;
  plat::SetColor(10, 20, 30);
  f->DrawAlignedWithShadow("A", 10, 10, 0, 0, 0);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  // The shadow is drawn first so that the text covers it. It is black at 0.8 x 0.5 = 0.4, and the
  // caller's colour is back for the text.
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].R + quads[0].G + quads[0].B, 0);
  EXPECT_FLOAT_EQ(quads[0].Alpha, 0.4f);
  EXPECT_FLOAT_EQ(quads[0].X, quads[1].X + 3);
  EXPECT_FLOAT_EQ(quads[0].Y, quads[1].Y + 4);
  EXPECT_EQ(quads[1].R, 10);
  EXPECT_FLOAT_EQ(quads[1].Alpha, 0.8f);
  ccShadowTextSet(1, 1, 0.5f);
  ccTextAlpha = 1.0f;

  // Texts longer than 255 characters are drawn whole and end.
  rec.Rec.Clear();
  f->DrawAligned(std::string(600, 'A'), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(rec.Of(TDrawOp::SubImageRect).size(), 600u);
  rec.Rec.Clear();
  f->DrawAligned("", 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(rec.Rec.Records.empty());

  // Lines one under another, the block centred on y.
  rec.Rec.Clear();
  // Two lines of 24 make a block of 48, so the first starts at 76 and the second at 100, each plus
  // the y offset of 2.
  f->DrawStringArray({"A", "B"}, 50, 100, 1, 0, 0, 0, 0, 0, 1);
  quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].Y, 100 - 24 + 2);
  EXPECT_FLOAT_EQ(quads[1].Y, 100 + 2);
}

TEST(BitmapFontDraw, HandleModeDrawsAboutAMovingHandle) {
  auto f = Font(Letters());
  uitest::TRecording rec;
  // In this mode the handle moves instead of the position: it starts at 11, A's advance leaves 1
  // and B's leaves -11. A lands at 200 - 10 = 190, just where ordinary centring puts it.
  f->ChangeHandle = 1;
  f->DrawAligned("AB", 200, 100, 1, 0, 0, 0);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 2u);
  // Both glyphs at the drawing position, placed by the handle (rotation turns them about it).
  EXPECT_FLOAT_EQ(quads[0].X, 200);
  EXPECT_FLOAT_EQ(quads[1].X, 200);
  EXPECT_FLOAT_EQ(quads[0].HX, 11 - 1);   // centred: half the width, less the x offset
  EXPECT_FLOAT_EQ(quads[1].HX, 1 - 1);    // after A's advance of 10
  EXPECT_FLOAT_EQ(quads[0].HY, -2);
  EXPECT_DOUBLE_EQ(f->HandleX, 11 - 10 - 12);  // left where the text ends
  f->ResetHandle();
  EXPECT_EQ(f->ChangeHandle, 0);
  EXPECT_EQ(f->HandleX, 0);
}

TEST(BitmapFontReader, RandomlyDamagedDescriptorsLoadSafely) {
  const std::string good = Descriptor(Letters(), "scaleF=1.25", 22);
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 500; ++round) {
    std::string bytes = good;
    const int edits = 1 + next() % 12;
    for (int e = 0; e < edits; ++e) {
      const size_t at = next() % bytes.size();
      switch (next() % 3) {
        case 0: bytes[at] = static_cast<char>(next() & 0xFF); break;
        case 1: bytes.erase(at, next() % 20); break;
        default: bytes.insert(at, std::string(next() % 300, static_cast<char>('0' + next() % 10))); break;
      }
      // Keeps the size above 0, since the next edit and the cut below both take a remainder by it.
      if (bytes.empty()) bytes = "x";
    }
    if (round % 5 == 0) bytes.resize(next() % bytes.size());
    auto f = std::make_unique<TBitmapFont>();
    f->Image = plat::CreateImage(128, 64, 1, 0);
    // The cast comes before the subtraction because an unsigned 0 - 3 would wrap; the adjustment
    // runs from -3 to 3.
    f->ReadDescriptor(Bytes(bytes), static_cast<int32_t>(next() % 7) - 3);
    // Every slot is checked, used or not, against the real page size, which must hold whatever
    // sizes the damaged header claims.
    for (int slot = 0; slot < f->ArraySize; ++slot) {
      ASSERT_GE(f->xPos[slot], 0);
      ASSERT_LE(f->xPos[slot] + f->width[slot], 128);
      ASSERT_LE(f->yPos[slot] + f->height[slot], 64);
    }
    uitest::TRecording rec;
    f->DrawAlignedWithShadow("ABC XYZ \xE2\x82\xAC", 10, 10, 3, 1, 1);
    EXPECT_GE(f->StringHeight(f->TestString), 0.0);
  }
}

TEST(BitmapFontFiles, CreateLoadsPageAndDescriptorOrStops) {
  ccGraphicalErrors = 0;
  const std::string dir = testsupport::MakeTempDir("bmfont") + "/";
  // Each call gets one step further: no page, a page without a descriptor, then both. The second
  // message shows that the page is loaded first.
  EXPECT_EQ(uitest::FatalMessage([&] { TBitmapFont::Create(dir + "none", -1, 0, 0, ".png"); }),
            "Error loading bitmap " + dir + "none.png");
  auto page = plat::CreateImage(128, 64, 1, 0);
  ASSERT_TRUE(plat::SavePixmapPNG(page->Frame(0), dir + "font.png"));
  EXPECT_EQ(uitest::FatalMessage([&] { TBitmapFont::Create(dir + "font", -1, 0, 0, ".png"); }),
            "Error loading file littleendian::" + dir + "font.fnt");
  uitest::WriteFile(dir + "font.fnt", Descriptor(Letters()));
  // Switched on beforehand to show that Create turns it off and leaves it off, so the page's
  // handle stays at 0.
  plat::AutoMidHandle(true);
  auto f = TBitmapFont::Create(dir + "font", -1, 0, 1, ".png");
  EXPECT_FALSE(plat::AutoMidHandleEnabled());
  EXPECT_EQ(f->Image->HandleX(), 0);
  EXPECT_EQ(f->NumChars, 6);
  EXPECT_EQ(f->yOffset['A'], 3);
  EXPECT_EQ(f->CalcVRAM(), 128 * 4 * 64);
  f->Kill();
  EXPECT_EQ(f->Image, nullptr);
}

}  // namespace
