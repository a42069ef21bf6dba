// Text placement through the drawing layer's recorder: snapping, alignment,
// scale compensation, the drop shadow and multi-line blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/textdraw.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"

namespace {

// Collects what the text helpers draw in rec_, so the tests compare recorded positions, colours
// and alphas instead of pixels.
class TextDrawTest : public ::testing::Test {
 protected:
  // The shadow settings and ccTextAlpha are globals that some tests change, so they are set again
  // here to keep the tests independent of their order.
  void SetUp() override {
    plat::SetDrawRecorder(&rec_);
    plat::ResetDrawState();
    ccShadowTextSet(1, 1, 0.5f);
    ccTextAlpha = 1.0f;
  }
  // The drawing layer holds a pointer to rec_, which dies with the fixture, so it has to be
  // detached here.
  void TearDown() override {
    plat::ResetDrawState();
    plat::SetDrawRecorder(nullptr);
  }
  // Returns a copy of the text records in drawing order. Later draws don't show up in a copy taken
  // earlier, which is why the tests call this again after more drawing.
  std::vector<plat::TDrawRecord> Texts() const {
    std::vector<plat::TDrawRecord> out;
    for (const auto& r : rec_.Records)
      if (r.Op == plat::TDrawOp::Text) out.push_back(r);
    return out;
  }
  plat::TDrawRecorder rec_;
};

TEST_F(TextDrawTest, SnappingPutsHalvesUp) {
  EXPECT_FLOAT_EQ(ccSnap(10.5f), 11.0f);
  // Tells rounding halves up from rounding them away from zero: std::round would give -3 here.
  EXPECT_FLOAT_EQ(ccSnap(-2.5f), -2.0f);
  EXPECT_FLOAT_EQ(ccSnap(3.49f), 3.0f);
  // The last argument turns snapping on: with 1 the position becomes (11, -2), with 0 it stays at
  // 10.5.
  ccDrawText("x", 10.5f, -2.5f, 0, 1);
  ccDrawText("x", 10.5f, -2.5f, 0, 0);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_FLOAT_EQ(Texts()[0].X, 11);
  EXPECT_FLOAT_EQ(Texts()[0].Y, -2);
  EXPECT_FLOAT_EQ(Texts()[1].X, 10.5f);
}

TEST_F(TextDrawTest, AlignmentAndScale) {
  const float w = static_cast<float>(plat::TextWidth("Hello"));
  const float h = static_cast<float>(plat::TextHeight("Hello"));
  // The same anchor x of 400 serves as left edge, centre and right edge for codes 0, 1 and 2.
  ccDrawTextAligned("Hello", 400, 100, 0, 0, 0);
  ccDrawTextAligned("Hello", 400, 100, 0, 1, 0);
  ccDrawTextAligned("Hello", 400, 100, 0, 2, 0);
  ccDrawTextAligned("Hello", 400, 100, 0, 3, 0);  // unknown code: nothing
  auto t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FLOAT_EQ(t[0].X, 400);
  EXPECT_FLOAT_EQ(t[1].X, 400 - w / 2);
  EXPECT_FLOAT_EQ(t[2].X, 400 - w);

  rec_.Clear();
  // At scale 2 the text is 2w wide and 2h high. Centring on 400 therefore starts at 400 - 2w / 2 =
  // 400 - w, and the extra height h is split evenly, which raises y by h / 2.
  plat::SetScale(2, 2);
  ccDrawTextRight("Hello", 400, 100, 0, 0);    // unscaled width
  ccDrawTextCentred("Hello", 400, 100, 0, 0);  // scaled width, raised by half the extra height
  ccDrawTextCentre("Hello", 100, 0, 0);
  t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FLOAT_EQ(t[0].X, 400 - w);
  EXPECT_FLOAT_EQ(t[0].Y, 100);
  EXPECT_FLOAT_EQ(t[1].X, 400 - w);
  EXPECT_FLOAT_EQ(t[1].Y, 100 - h / 2);
  EXPECT_FLOAT_EQ(t[2].X, (800 - 2 * w) / 2);
  EXPECT_FLOAT_EQ(t[2].Y, 100 - h / 2);

  rec_.Clear();
  plat::SetScale(1, 1);
  ccDrawTextCentreAll("Hello", 0, 0);
  ccDrawTextCentredRoundX("Hello", 400.3f, 100.5f, 0);
  t = Texts();
  // Both sizes are cut to int before halving, so the expected value follows integer division: a
  // width of 31 would give 384, not 384.5.
  EXPECT_FLOAT_EQ(t[0].X, static_cast<float>((800 - static_cast<int>(w)) / 2));
  EXPECT_FLOAT_EQ(t[0].Y, static_cast<float>((600 - static_cast<int>(h)) / 2));
  // Just x is snapped; the y of 100.5 comes through unchanged.
  EXPECT_FLOAT_EQ(t[1].X, ccSnap(400.3f - w / 2));
  EXPECT_FLOAT_EQ(t[1].Y, 100.5f);
}

TEST_F(TextDrawTest, ShadowDrawsBlackFirstAndLeavesAlphaAtTextAlpha) {
  plat::SetColor(200, 100, 50);
  plat::SetAlpha(0.3f);
  plat::SetBlend(plat::SOLIDBLEND);
  // The shadow is moved by (3, 4) to (13, 24), and its alpha is the text alpha times the shadow
  // alpha, 0.8 * 0.5 = 0.4. The 0.3 set above plays no part in either draw and isn't restored,
  // whereas colour and blend mode are.
  ccShadowTextSet(3, 4, 0.5f);
  ccTextAlpha = 0.8f;
  ccShadowText(10, 20, "Hi", 0);
  auto t = Texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].R, 0);
  EXPECT_FLOAT_EQ(t[0].Alpha, 0.4f);
  EXPECT_FLOAT_EQ(t[0].X, 13);
  EXPECT_FLOAT_EQ(t[0].Y, 24);
  EXPECT_EQ(t[0].Blend, plat::ALPHABLEND);
  EXPECT_EQ(t[1].R, 200);
  EXPECT_FLOAT_EQ(t[1].Alpha, 0.8f);
  EXPECT_FLOAT_EQ(t[1].X, 10);
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.8f);

  rec_.Clear();
  // Two lines give four records, shadow before text for each line, so t[3] is the text of "bbb".
  // It is centred on x = 100 and stands one pitch below the first line.
  ccShadowTextWrapped(100, 50, {"a", "bbb"}, 1, 0);
  t = Texts();
  ASSERT_EQ(t.size(), 4u);
  const float pitch = static_cast<float>(plat::TextHeight("ABCXYZ"));
  EXPECT_FLOAT_EQ(t[3].Y, 50 + pitch);
  EXPECT_FLOAT_EQ(t[3].X, 100 - plat::TextWidth("bbb") / 2.0f);
}

TEST_F(TextDrawTest, MultiLineTextStandsTwentyFivePixelsApart) {
  // Here y is the place of the last line, so the block grows upwards: 300 - 2 * 25 = 250 for the
  // first of three lines. The odd records are the texts, the even ones their shadows.
  qmDrawMultiLineText("one\ntwo\r\nthree", 100, 300, nullptr, 1, 1, 0, 0);
  auto t = Texts();
  ASSERT_EQ(t.size(), 6u);  // each line with its shadow
  EXPECT_FLOAT_EQ(t[1].Y, 250);
  EXPECT_FLOAT_EQ(t[3].Y, 275);
  EXPECT_FLOAT_EQ(t[5].Y, 300);
  EXPECT_EQ(t[5].Text, "three");

  rec_.Clear();
  // An x of -1 centres each line separately on the 800-pixel screen. With these flags y is the
  // first line, cut to 10, and the next one follows 25 lower.
  qmDrawMultiLineText("a\nlonger line", -1, 10.9f, nullptr, 0, 0, 0, 0);
  t = Texts();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_FLOAT_EQ(t[1].X, (800 - plat::TextWidth("a")) / 2.0f);
  EXPECT_FLOAT_EQ(t[3].X, (800 - plat::TextWidth("longer line")) / 2.0f);
  EXPECT_FLOAT_EQ(t[1].Y, 10);  // truncated
  EXPECT_FLOAT_EQ(t[3].Y, 35);

  // An empty text changes nothing, not even the colour.
  rec_.Clear();
  plat::SetColor(1, 2, 3);
  qmDrawMultiLineText("", 0, 0, nullptr, 1, 0, 0, 0);
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(rec_.Records.empty());
}

TEST_F(TextDrawTest, DigitStrips) {
  auto strip = plat::CreateImage(12, 16, 10);
  // A digit picks the frame of the same number; any other character, such as the x, is drawn as
  // frame 0 and still takes up a place.
  ccDrawNumbers("07x", 100, 50, *strip, 0, 0, 0);
  ASSERT_EQ(rec_.Records.size(), 3u);
  EXPECT_EQ(rec_.Records[0].Frame, 0);
  EXPECT_EQ(rec_.Records[1].Frame, 7);
  EXPECT_FLOAT_EQ(rec_.Records[1].X, 112);  // the strip's width is the pitch
  EXPECT_EQ(rec_.Records[2].Frame, 0);      // no digit

  rec_.Clear();
  ccDrawNumbers("12", 100, 50, *strip, 5, 1, 1);
  EXPECT_FLOAT_EQ(rec_.Records[0].X, 95);

  // Both tables are indexed by the digit itself: a 0 is 10 wide with offset 1, a 1 is 4 wide with
  // offset 2.
  const std::vector<int> widths = {10, 4, 9, 9, 9, 9, 9, 9, 9, 9};
  const std::vector<int> offsets = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  // The width is the sum of the scaled digit widths and gaps, less one gap for the end. With gap 3
  // and scale 2, no digits leave 0 - 6 = -6, and "10" gives 4 * 2 + 3 * 2 + 10 * 2 = 34.
  EXPECT_FLOAT_EQ(ccDrawNumbersVariableWidthCalcWidth("", widths, offsets, 3, 2), -6);
  EXPECT_FLOAT_EQ(ccDrawNumbersVariableWidthCalcWidth("1", widths, offsets, 3, 2), 8);
  EXPECT_FLOAT_EQ(ccDrawNumbersVariableWidthCalcWidth("10", widths, offsets, 3, 2), 8 + 6 + 20);
  rec_.Clear();
  EXPECT_EQ(ccDrawNumbersVariableWidth("10", 100, 0, *strip, widths, offsets, 3, 0, 0, 2), 34);
  ASSERT_EQ(rec_.Records.size(), 2u);
  // Scaled offsets pull a digit to the left without moving those after it: the 1 stands at 100 - 2
  // * 2 = 96, the 0 at 100 + 8 + 6 - 1 * 2 = 112.
  EXPECT_FLOAT_EQ(rec_.Records[0].X, 100 - 4);
  EXPECT_FLOAT_EQ(rec_.Records[1].X, 100 + 8 + 6 - 2);
}

TEST_F(TextDrawTest, SpacedTextMovesEachGlyph) {
  ccDrawTextSpaced("ab", 10, 20, 5);
  ASSERT_EQ(rec_.Records.size(), 2u);
  const TImageFont& font = plat::DefaultImageFont();
  const auto* a = font.GlyphFor('a');
  const auto* b = font.GlyphFor('b');
  EXPECT_EQ(rec_.Records[0].Op, plat::TDrawOp::SubImageRect);
  EXPECT_FLOAT_EQ(rec_.Records[0].X, 10.0f + a->OffsetX);
  // The second glyph starts after the first one's advance plus the extra 5. A glyph's own offset
  // shifts that glyph alone, so a's OffsetX has no part in this sum.
  EXPECT_FLOAT_EQ(rec_.Records[1].X, 10.0f + a->Advance + b->OffsetX + 5);
  EXPECT_FLOAT_EQ(rec_.Records[1].Y, 20.0f + b->OffsetY);

  rec_.Clear();
  ccDrawTextSpacedRounded("ab", 10.7f, 20, 0);
  // Despite the name, the position is rounded down: a sum of 10.7 would land on 10, not 11.
  EXPECT_FLOAT_EQ(rec_.Records[0].X, std::floor(10.7f + a->OffsetX));
}

}  // namespace
