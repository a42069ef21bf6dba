// Colours and shapes drawing through the drawing layer, checked headless with
// the recorder: the state each call sets, the shape drawn, the state left behind.
#include <gtest/gtest.h>

#include "common/color.h"
#include "common/shapes.h"
#include "common/vector.h"
#include "platform/gfx/draw.h"
#include "tests/support/draw_recording.h"

namespace {

using plat::TDrawOp;

struct TState {
  int R, G, B;
  float Alpha;
};

// Reads the colour and alpha in force at the moment of the call, so a test calls it after drawing
// to see what was left behind.
TState Now() {
  TState s{};
  plat::GetColor(s.R, s.G, s.B);
  s.Alpha = plat::GetAlpha();
  return s;
}

void ExpectState(const TState& s, int r, int g, int b, float alpha) {
  EXPECT_EQ(s.R, r);
  EXPECT_EQ(s.G, g);
  EXPECT_EQ(s.B, b);
  EXPECT_FLOAT_EQ(s.Alpha, alpha);
}

// Checks the colour and alpha stored with one recorded shape. These can differ from what Now()
// returns, since a draw may reset the state once the shape is out.
void ExpectDrawnIn(const plat::TDrawRecord& rec, int r, int g, int b, float alpha) {
  EXPECT_EQ(rec.R, r);
  EXPECT_EQ(rec.G, g);
  EXPECT_EQ(rec.B, b);
  EXPECT_FLOAT_EQ(rec.Alpha, alpha);
}

TEST(ColorDrawing, ApplySetsColourAndAlphaAndRestoreAlwaysGivesWhite) {
  testsupport::TRecording rec;
  const auto c = TColor::Create(10, 20, 30, 0.25f);
  c->Apply();
  ExpectState(Now(), 10, 20, 30, 0.25f);

  // Restore ignores the colour it is called on and any earlier state.
  plat::SetColor(1, 2, 3);
  // Three different alphas are in play here: 0.5 set directly, 0.25 from Apply and 0.1 in the
  // colour being restored. The expected 1.0 matches none of them, so a leftover would show.
  plat::SetAlpha(0.5f);
  c->Apply();
  TColor::Create(40, 50, 60, 0.1f)->Restore();
  ExpectState(Now(), 255, 255, 255, 1.0f);
}

TEST(ColorDrawing, ApplyNoAlphaKeepsTheDrawingAlpha) {
  testsupport::TRecording rec;
  plat::SetAlpha(0.5f);
  // The colour's own alpha is 0.0, so applying it by mistake would replace the 0.5 set above.
  TColor::Create(200, 100, 50, 0.0f)->ApplyNoAlpha();
  ExpectState(Now(), 200, 100, 50, 0.5f);
}

TEST(BoxDrawing, FillsInItsSharedColourThenLeavesWhite) {
  testsupport::TRecording rec;
  auto colour = TColor::Create(0, 128, 255, 0.75f);
  auto box = TBox::Create(12.5f, 20, 100, 40, colour);
  colour->Set(9, 8, 7, 0.5f);  // shared, not copied: the box draws the new values
  // This alpha must not reach the box: the colour's 0.5 replaces it for the fill, and 1.0 is left
  // afterwards.
  plat::SetAlpha(0.3f);
  box->Draw();

  auto rects = rec.Of(TDrawOp::Rect);
  ASSERT_EQ(rects.size(), 1u);
  // Counts records of every kind, so an extra line or oval beside the rectangle would fail too.
  EXPECT_EQ(rec.Rec.Records.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].X, 12.5f);
  EXPECT_FLOAT_EQ(rects[0].Y, 20);
  EXPECT_FLOAT_EQ(rects[0].W, 100);
  EXPECT_FLOAT_EQ(rects[0].H, 40);
  ExpectDrawnIn(rects[0], 9, 8, 7, 0.5f);
  ExpectState(Now(), 255, 255, 255, 1.0f);
}

TEST(BoxDrawing, WithoutAColourOrAfterKillDrawsNothingAndLeavesTheState) {
  testsupport::TRecording rec;
  plat::SetColor(1, 2, 3);
  plat::SetAlpha(0.5f);
  // Built directly instead of through Create, so it has a size but no colour.
  TBox bare;
  bare.W = bare.H = 10;
  bare.Draw();

  auto box = TBox::Create(0, 0, 10, 10, TColor::Create(4, 5, 6, 1.0f));
  box->Draw();
  ASSERT_EQ(rec.Rec.Count(TDrawOp::Rect), 1u);
  box->Kill();
  // The first Draw left the state white, so a distinct colour and alpha are set again. Otherwise
  // the last check could not tell an untouched state from a reset one.
  plat::SetColor(1, 2, 3);
  plat::SetAlpha(0.5f);
  box->Draw();
  // Still the single rectangle from before Kill.
  EXPECT_EQ(rec.Rec.Records.size(), 1u);
  ExpectState(Now(), 1, 2, 3, 0.5f);
}

TEST(CircleDrawing, FillsTheOvalAroundTheCentre) {
  testsupport::TRecording rec;
  auto circle = TCircle::Create(100, 50, 10, TColor::Create(255, 0, 0, 0.5f));
  circle->Draw();
  auto ovals = rec.Of(TDrawOp::Oval);
  ASSERT_EQ(ovals.size(), 1u);
  // The oval is recorded by its top left corner and size: 100 - 10 = 90, 50 - 10 = 40, and 2 * 10
  // = 20 each way.
  EXPECT_FLOAT_EQ(ovals[0].X, 90);
  EXPECT_FLOAT_EQ(ovals[0].Y, 40);
  EXPECT_FLOAT_EQ(ovals[0].W, 20);
  EXPECT_FLOAT_EQ(ovals[0].H, 20);
  ExpectDrawnIn(ovals[0], 255, 0, 0, 0.5f);
  ExpectState(Now(), 255, 255, 255, 1.0f);

  // Without a colour the disc takes the current colour, which stays.
  circle->Color.reset();
  plat::SetColor(0, 90, 0);
  plat::SetAlpha(0.25f);
  circle->Draw();
  // The recorder keeps the first oval, so the new one is at index 1.
  ovals = rec.Of(TDrawOp::Oval);
  ASSERT_EQ(ovals.size(), 2u);
  ExpectDrawnIn(ovals[1], 0, 90, 0, 0.25f);
  ExpectState(Now(), 0, 90, 0, 0.25f);
}

TEST(LineDrawing, DrawsTheSegmentWithItsColourAndPassesTheLastPixelFlag) {
  struct Case {
    int32_t flag;
    bool lastPixel;
  };
  // Any nonzero flag has to count as set, hence -3 beside 1.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{-3, true}}) {
    // A fresh recorder for each case keeps the count at one line.
    testsupport::TRecording rec;
    TLine line = TLine::Create(1.25, 2.5, 300.75, -4);
    line.Color = TColor::Create(7, 77, 177, 0.6f);
    line.Draw(c.flag);
    auto lines = rec.Of(TDrawOp::Line);
    ASSERT_EQ(lines.size(), 1u) << c.flag;
    EXPECT_FLOAT_EQ(lines[0].X, 1.25f);
    EXPECT_FLOAT_EQ(lines[0].Y, 2.5f);
    EXPECT_FLOAT_EQ(lines[0].W, 300.75f);  // the second point
    EXPECT_FLOAT_EQ(lines[0].H, -4);
    EXPECT_EQ(lines[0].LastPixel, c.lastPixel) << c.flag;
    ExpectDrawnIn(lines[0], 7, 77, 177, 0.6f);
    ExpectState(Now(), 255, 255, 255, 1.0f);
  }

  testsupport::TRecording rec;
  plat::SetColor(5, 6, 7);
  // A line made without a colour draws in the current one and leaves it in place, where a coloured
  // line would leave white.
  TLine::Create(0, 0, 3, 4).Draw(1);
  ASSERT_EQ(rec.Rec.Count(TDrawOp::Line), 1u);
  ExpectDrawnIn(rec.Rec.Records[0], 5, 6, 7, 1.0f);
  ExpectState(Now(), 5, 6, 7, 1.0f);
}

TEST(VectorDrawing, DrawsFromThePointAlongTheVectorInTheCurrentColour) {
  testsupport::TRecording rec;
  plat::SetColor(10, 20, 30);
  plat::SetAlpha(0.4f);
  const TVector v{30, -40};
  // The end point is the start plus the vector: 100 + 30 = 130 and 200 - 40 = 160. The second call
  // gives -5.5 + 30 = 24.5.
  v.Draw(100, 200, 0);
  v.Draw(-5.5, 0, 1);

  auto lines = rec.Of(TDrawOp::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].X, 100);
  EXPECT_FLOAT_EQ(lines[0].Y, 200);
  EXPECT_FLOAT_EQ(lines[0].W, 130);
  EXPECT_FLOAT_EQ(lines[0].H, 160);
  EXPECT_FALSE(lines[0].LastPixel);
  EXPECT_FLOAT_EQ(lines[1].X, -5.5f);
  EXPECT_FLOAT_EQ(lines[1].W, 24.5f);
  EXPECT_TRUE(lines[1].LastPixel);
  ExpectDrawnIn(lines[0], 10, 20, 30, 0.4f);
  ExpectState(Now(), 10, 20, 30, 0.4f);
  EXPECT_EQ(v.x, 30);  // the vector itself is unchanged
}

}  // namespace
