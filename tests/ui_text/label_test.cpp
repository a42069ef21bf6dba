// Fonts and labels: binding and applying, measuring, word wrap, alignment,
// rounding, scale and the drawing state they leave, recorded without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "common/textshadow.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/imagefont.h"
#include "tests/ui_text/fixtures.h"
#include "ui/bitmapfont.h"
#include "ui/font.h"
#include "ui/label.h"

namespace {

using plat::TDrawOp;

// A page of 256 x 64: "A" advances 25, the blank 5, the other test letters 10;
// all letters are 20 high with a y offset of 2.
std::shared_ptr<TBitmapFont> Letters() {
  auto f = std::make_shared<TBitmapFont>();
  f->Image = plat::CreateImage(256, 64, 1, 0);
  f->Image->SetHandle(0, 0);
  std::vector<std::string> g = {uitest::Glyph(' ', 0, 0, 0, 0, 0, 0, 5)};
  const char* letters = "ABCXYZ";
  // Cells are 26 apart and 24 wide, so the last ends at 154 on the 256 wide page. The large
  // difference between A's 25 and the others' 10 makes a wrong advance show up in the sums.
  for (int i = 0; i < 6; ++i) g.push_back(uitest::Glyph(letters[i], i * 26, 0, 24, 20, 0, 2, i ? 10 : 25));
  f->ReadDescriptor(uitest::Bytes(uitest::Descriptor(g)), 0);
  return f;
}

std::shared_ptr<TLabel> BitmapLabel(const std::string& text, int wrap) {
  auto l = TLabel::CreateSpecial(text, 10, 20, 0, wrap, 0);
  l->Init(nullptr, l->Color, nullptr, 0, Letters(), nullptr, "");
  return l;
}

std::shared_ptr<TImageFont> Carlito(int size) {
  // The shared pointer takes over the loaded font. It is empty when the font can't be loaded, and
  // the callers then skip their test.
  return std::shared_ptr<TImageFont>(
      plat::LoadImageFont("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", size));
}

void ExpectWhiteAtAlphaOne() {
  int r, g, b;
  plat::GetColor(r, g, b);
  // A channel can't exceed 255, so the sum reaches 765 only when all three are full.
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(plat::GetAlpha(), 1.0f);
}

TEST(Font, ApplyBindsColourShadowAndFont) {
  uitest::TRecording rec;
  auto carlito = Carlito(20);
  if (!carlito) GTEST_SKIP() << "no Carlito font on this machine";
  auto colour = TColor::Create(10, 20, 30, 0.7f);
  auto shadow = TShadow::Create(3, 4, 0.25f);
  auto font = TFont::Create(carlito, colour, shadow, 0, nullptr, TColor::Create(1, 2, 3, 1), "caption");
  EXPECT_EQ(font->H, static_cast<float>(carlito->Height()));
  font->Apply();
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.7f);
  // The colour's alpha goes to the drawing state and also to the global text alpha, from which the
  // shadow's strength is worked out.
  EXPECT_FLOAT_EQ(ccTextAlpha, 0.7f);
  EXPECT_EQ(ccShadowTextDepthX, 3);
  EXPECT_EQ(ccShadowTextAlpha, 0.25f);
  EXPECT_EQ(plat::GetImageFont(), carlito.get());
  // The colour is shared: the caller's later change shows.
  colour->R = 99;
  font->ApplyInverse();
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 1);
  font->Apply();
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 99);
  // With an image font the scale goes into the drawing state; with a bitmap font, further down, it
  // goes into the font's ScaleFactor and the drawing scale stays 1.
  font->ApplyScale(2);
  float sx, sy;
  plat::GetScale(sx, sy);
  EXPECT_EQ(sx, 2);
  font->RestoreScale();
  plat::GetScale(sx, sy);
  EXPECT_EQ(sx, 1);
  // These globals outlive the test, so they are set back before other tests draw text.
  ccTextAlpha = 1.0f;
  ccShadowTextSet(1, 1, 0.5f);

  // With a bitmap font no image font is ever selected, and the scale is the font's own.
  plat::SetImageFont(nullptr);
  auto bitmap = Letters();
  auto both = TFont::Create(carlito, colour, nullptr, 0, bitmap, nullptr, "");
  both->Apply();
  both->CalcHeight();
  EXPECT_EQ(both->H, 24.0f);
  EXPECT_EQ(plat::GetImageFont(), nullptr);
  both->ApplyScale(2);
  EXPECT_EQ(bitmap->ScaleFactor, 2.0);
  plat::GetScale(sx, sy);
  EXPECT_EQ(sx, 1);
  both->RestoreScale();
  EXPECT_EQ(bitmap->ScaleFactor, 1.0);
  // Kill only drops the label font's own references; the bitmap font is still held by the local
  // pointer.
  both->Kill();
  EXPECT_FALSE(both->BitmapFont || both->Color || both->ImageFont);
}

TEST(Label, AutoScaleShrinksOnceAndNeverGrows) {
  uitest::TRecording rec;
  auto l = BitmapLabel("AAAAAAAAAA", 0);  // 250 pixels
  // 200 / 250 = 0.8. The later limit of 300 leaves that alone, since the scaled text already fits.
  // W keeps the unscaled 250 while CalcWidth gives 250 x 0.8.
  l->AutoScale(200);
  EXPECT_FLOAT_EQ(l->Scale, 0.8f);
  l->AutoScale(300);
  EXPECT_FLOAT_EQ(l->Scale, 0.8f);
  EXPECT_FLOAT_EQ(l->CalcWidth(), 200);
  EXPECT_FLOAT_EQ(l->W, 250);
  EXPECT_FLOAT_EQ(l->CalcHeight(), 24 * 0.8f);
}

TEST(Label, WordWrapLinesGapAndDrawing) {
  uitest::TRecording rec;
  // "AAA AAA" is 155 wide; "AAAA" exactly 100 fits.
  auto l = BitmapLabel("AAA AAA\n\nAAAA AA", 100);
  // 75 + 5 + 75 = 155 is over 100, so the line breaks at the blank, which is dropped. The double
  // line feed gives an empty entry of its own, making five lines of 24, or 120.
  l->PreCalcWordWrap();
  EXPECT_EQ(l->TextArray, (std::vector<std::string>{"AAA", "AAA", "", "AAAA", "AA"}));
  EXPECT_EQ(l->TotalLines, 5);
  EXPECT_EQ(l->LineGap, 24);
  EXPECT_FLOAT_EQ(l->CalcHeight(), 120);
  EXPECT_EQ(l->Draw(5, 7, 1), 1);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  // 3 + 3 + 4 + 2 glyphs; the empty line adds none, so index 6 is already the fourth line.
  ASSERT_EQ(quads.size(), 12u);
  EXPECT_FLOAT_EQ(quads[0].X, 15);
  EXPECT_FLOAT_EQ(quads[0].Y, 20 + 7 + 2);
  EXPECT_FLOAT_EQ(quads[3].Y, 20 + 7 + 24 + 2);
  EXPECT_FLOAT_EQ(quads[6].Y, 20 + 7 + 3 * 24 + 2);  // the empty line keeps its place
  ExpectWhiteAtAlphaOne();

  // A gap set before wrapping stays; right alignment ends each line at X.
  auto gap = BitmapLabel("AAA AAA", 100);
  gap->SetLineGap(30);
  gap->Alignment = 2;
  gap->PreCalcWordWrap();
  EXPECT_EQ(gap->LineGap, 30);
  EXPECT_FLOAT_EQ(gap->CalcHeight(), 60);
  rec.Rec.Clear();
  gap->Draw(0, 0, 1);
  quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 6u);
  // "AAA" is 75 wide and has to end at X = 10, so it starts at -65.
  EXPECT_FLOAT_EQ(quads[0].X, 10 - 75);
  EXPECT_FLOAT_EQ(quads[3].Y, 20 + 30 + 2);

  // No text: no lines, no height, nothing drawn, the colour still restored.
  auto empty = BitmapLabel("", 100);
  empty->PreCalcWordWrap();
  EXPECT_EQ(empty->TotalLines, 0);
  EXPECT_FLOAT_EQ(empty->CalcHeight(), 0);
  rec.Rec.Clear();
  plat::SetColor(1, 2, 3);
  // Draw returns 1 for a visible label even when there was nothing to draw.
  EXPECT_EQ(empty->Draw(0, 0, 1), 1);
  EXPECT_TRUE(rec.Rec.Records.empty());
  ExpectWhiteAtAlphaOne();
}

TEST(Label, DrawingStateScaleAlphaAndVisibility) {
  uitest::TRecording rec;
  auto l = BitmapLabel("AB", 0);
  l->Color->Set(255, 0, 0, 0.5f);
  l->Alpha = 0.5f;
  l->Scale = 2;
  // The caller's scale multiplies the label's: 1.5 x 2 = 3, so B follows A at 25 x 3 = 75.
  // Afterwards the caller's 1.5 must be back, not 1. The alphas multiply as well, 0.5 x 0.5 =
  // 0.25.
  plat::SetScale(1.5f, 1);
  EXPECT_EQ(l->Draw(0, 0, 1), 1);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].Alpha, 0.25f);
  EXPECT_EQ(quads[0].G, 0);
  EXPECT_FLOAT_EQ(quads[0].ScaleX, 3);
  EXPECT_FLOAT_EQ(quads[1].X - quads[0].X, 25 * 3);
  float sx, sy;
  plat::GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 1.5f);
  EXPECT_FLOAT_EQ(sy, 1);
  ExpectWhiteAtAlphaOne();

  // Without applyColour the caller's colour is drawn with.
  rec.Rec.Clear();
  l->Scale = 1;
  plat::SetColor(0, 200, 0);
  // The colour's alpha is left out along with the colour, so only the label's own 0.5 remains.
  l->Draw(0, 0, 0);
  EXPECT_EQ(rec.Of(TDrawOp::SubImageRect)[0].G, 200);
  EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].Alpha, 0.5f);

  // An invisible label draws nothing and touches nothing.
  rec.Rec.Clear();
  plat::SetColor(7, 8, 9);
  plat::SetAlpha(0.3f);
  // The return value of 0 tells the caller that nothing happened. Unlike other draws, this one
  // does not reset the colour to white, so 7 and 0.3 must survive.
  l->Visible = 0;
  EXPECT_EQ(l->Draw(0, 0, 1), 0);
  EXPECT_TRUE(rec.Rec.Records.empty());
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 7);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.3f);
}

TEST(Label, ImageFontAlignmentRoundingAndShadow) {
  uitest::TRecording rec;
  auto font = Carlito(20);
  if (!font) GTEST_SKIP() << "no Carlito font on this machine";
  // Measured rather than written down, because the width depends on the font file.
  const float w = static_cast<float>(font->TextWidth("Hello"));
  const struct {
    int alignment, round;
    float x, y;
  } cases[] = {
      {0, 1, 100, 51},
      {0, 0, 100.3f, 50.6f},
      {1, 1, std::floor(100.3f - w / 2 + 0.5f), 51},
      {2, 1, 100 - w, 51},
  };
  // Rounding is floor(v + 0.5), applied after the alignment shift: with a width of 45, centring
  // gives 100.3 - 22.5 = 77.8 and so 78. With RoundCoords at 0 the position goes through
  // unchanged.
  for (const auto& c : cases) {
    auto l = TLabel::CreateSpecial("Hello", 100.3f, 50.6f, c.alignment, 0, 0);
    l->Init(font, l->Color, nullptr, 0, nullptr, nullptr, "");
    l->RoundCoords = c.round;
    rec.Rec.Clear();
    l->Draw(0, 0, 1);
    auto texts = rec.Of(TDrawOp::Text);
    ASSERT_EQ(texts.size(), 1u) << c.alignment;
    EXPECT_FLOAT_EQ(texts[0].X, c.x) << c.alignment;
    EXPECT_FLOAT_EQ(texts[0].Y, c.y) << c.alignment;
    EXPECT_EQ(texts[0].Font, font.get());
  }
  // Alignment 3 centres both ways in TBitmapFont::DrawAligned, but a label with an image font
  // draws nothing for it.
  auto three = TLabel::CreateSpecial("Hello", 0, 0, 3, 0, 0);
  three->Init(font, three->Color, nullptr, 0, nullptr, nullptr, "");
  rec.Rec.Clear();
  three->Draw(0, 0, 1);
  EXPECT_TRUE(rec.Of(TDrawOp::Text).empty());

  // Vertically centred on Y by the measured height.
  auto centred = TLabel::CreateSpecial("Hello", 0, 100, 0, 0, 1);
  centred->Init(font, centred->Color, nullptr, 0, nullptr, nullptr, "");
  rec.Rec.Clear();
  centred->Draw(0, 0, 1);
  EXPECT_FLOAT_EQ(rec.Of(TDrawOp::Text)[0].Y, std::floor(100 - font->Height() / 2.0f + 0.5f));

  // Shadowed: black at the shadow alpha x the colour's alpha, then the text at the colour's alpha.
  auto shadowed = TLabel::CreateSpecial("Hello", 10, 10, 0, 0, 0);
  shadowed->Init(font, TColor::Create(200, 100, 0, 0.8f), TShadow::Create(2, 3, 0.5f), 0, nullptr, nullptr, "");
  rec.Rec.Clear();
  shadowed->Draw(0, 0, 1);
  auto texts = rec.Of(TDrawOp::Text);
  // One record for the shadow and one for the text, in that order so the text lies on top. The
  // shadow is moved by its depth of 2, 3 and has alpha 0.5 x 0.8 = 0.4.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].R + texts[0].G + texts[0].B, 0);
  EXPECT_FLOAT_EQ(texts[0].Alpha, 0.4f);
  EXPECT_FLOAT_EQ(texts[0].X, 12);
  EXPECT_FLOAT_EQ(texts[0].Y, 13);
  EXPECT_EQ(texts[1].R, 200);
  EXPECT_FLOAT_EQ(texts[1].Alpha, 0.8f);
  EXPECT_EQ(texts[1].Blend, plat::ALPHABLEND);
  ExpectWhiteAtAlphaOne();
  ccTextAlpha = 1.0f;
  ccShadowTextSet(1, 1, 0.5f);
}

}  // namespace
