// The text entry field: what it takes from the character queue tick by tick,
// how it finishes, the cursor blink and where it draws; and the text cursor.
#include <gtest/gtest.h>

#include "common/gamelink.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_text/fixtures.h"
#include "ui/bitmapfont.h"
#include "ui/textcursor.h"
#include "ui/textinput.h"

namespace {

using plat::TDrawOp;
using uitest::TenPixelFont;

// Counts the typing sounds instead of playing them.
class TCountingInput : public TTextInput {
 public:
  int Sounds = 0;
  void PlayTypingSound() override { ++Sounds; }
};

// Every test starts from an empty field at (100, 200) without a font. Delta is 1, so each call to
// Manage stands for one whole tick. SetUp has already run Init once, and tests that call Init
// again do so to get a fresh field while keeping options set on the old one.
class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Delta = 1.0f;
    field.Init(nullptr, "", 100, 200, nullptr);
  }
  // Runs Manage until the queue is empty; the last result.
  int Drain() {
    // The result is that of the last Manage call, so "ab\r" takes three calls and gives the 1 that
    // Enter returns. The guard of 100 calls ends the loop when a field stops taking characters, as
    // a finished one does, because the queue would then never empty.
    int result = 0;
    for (int guard = 0; guard < 100 && !in.Chars.empty(); ++guard) result = field.Manage();
    return result;
  }
  uitest::TFakeInput in;
  TCountingInput field;
};

TEST_F(TextInputTest, InitResetAndFinishBlockAndFreeTheKeys) {
  EXPECT_EQ(field.Active, 1);
  EXPECT_EQ(field.CurrentChar, 1);
  EXPECT_EQ(field.CursorFlashSpeed, 50);
  EXPECT_EQ(in.BlockKeys, 1);
  EXPECT_EQ(field.TextCol->G, 255);
  EXPECT_EQ(field.CursorCol->R, 0);
  EXPECT_EQ(field.DotCol->B, 150);
  in.Type("ab\r");
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(field.Text, "ab");
  EXPECT_EQ(field.Done, 1);
  EXPECT_EQ(in.BlockKeys, 0);
  in.Type("c");
  EXPECT_EQ(field.Manage(), 0);  // finished: nothing taken
  EXPECT_EQ(in.Chars.size(), 1u);
  field.Reset();
  EXPECT_EQ(in.Chars.size(), 0u);  // pending input dropped
  EXPECT_EQ(field.Text, "ab");
  EXPECT_EQ(in.BlockKeys, 1);
}

TEST_F(TextInputTest, OneCharacterATickUpToMaxLength) {
  in.Type("abc");
  field.Manage();
  EXPECT_EQ(field.Text, "a");
  EXPECT_EQ(in.Chars.size(), 2u);
  in.Type("defghijk");  // the eleventh is dropped silently
  Drain();
  EXPECT_EQ(field.Text, "abcdefghij");
  EXPECT_EQ(field.Sounds, 10);
  // CurrentChar is the one-based place of the next character, so ten characters put it at 11, and
  // an empty field has it at 1.
  EXPECT_EQ(field.CurrentChar, 11);
  // Backspace removes the "j" and so makes room for "z"; without it the field would still be full
  // and "z" would be dropped.
  in.TypeCodes({8, 'z', 13});
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(field.Text, "abcdefghiz");
  EXPECT_EQ(field.Sounds, 13);  // Backspace, z and Enter
}

TEST_F(TextInputTest, FiltersTheCharactersTyped) {
  field.BannedChars = "x\xC3\xA9";  // "x" and U+00E9
  in.TypeCodes({'x', 1, 9, 2, 31, 127, 0xE9, 0x20AC, 'o', 'k'});
  Drain();
  EXPECT_EQ(field.Text, "ok");  // 127 and above need AllowExtendedChars
  // Init empties the text but leaves BannedChars alone, which is why "x" and U+00E9 are still
  // refused in the second half.
  field.Init(nullptr, "", 0, 0, nullptr);
  field.AllowExtendedChars = 1;
  // U+00E8 is C3 A8 in UTF-8 and shares its first byte with the banned C3 A9, so its passing shows
  // that the ban compares whole characters, not bytes. 0xD800 is a surrogate and 0x110000 lies
  // beyond the last code point.
  in.TypeCodes({127, 0xE9, 0x20AC, 0xD800, 0x110000, 'x', 0xE8});
  Drain();
  EXPECT_EQ(field.Text, "\x7F\xE2\x82\xAC\xC3\xA8");  // banned U+00E9 and x; no surrogates
  // Three characters were kept, in one, three and two bytes; the position counts characters, hence
  // 4 and not 7.
  EXPECT_EQ(field.CurrentChar, 4);
}

TEST_F(TextInputTest, ExtendedCharactersCountAndEraseWhole) {
  field.AllowExtendedChars = 1;
  // Twelve two-byte characters against a limit of ten: the limit counts characters, so ten stay
  // and fill 20 bytes.
  std::vector<int> many(12, 0xE9);
  in.TypeCodes(many);
  Drain();
  EXPECT_EQ(field.Length(), 10);
  EXPECT_EQ(field.Text.size(), 20u);
  // Two Backspaces leave eight characters and the euro sign makes nine. Erasing single bytes would
  // leave broken UTF-8 behind.
  in.TypeCodes({8, 8, 0x20AC});
  Drain();
  EXPECT_EQ(field.Length(), 9);
  EXPECT_EQ(field.Text.substr(field.Text.size() - 3), "\xE2\x82\xAC");
  field.Init(nullptr, "\xC3\xA9t\xC3\xA9", 0, 0, nullptr);
  EXPECT_EQ(field.CurrentChar, 4);
  in.TypeCodes({8});
  field.Manage();
  EXPECT_EQ(field.Text, "\xC3\xA9t");
}

TEST_F(TextInputTest, BackspaceEnterAndEsc) {
  in.TypeCodes({8});
  field.Manage();
  EXPECT_EQ(field.Text, "");
  EXPECT_EQ(field.Sounds, 0);  // nothing to delete: silent

  // With AllowNull off, a text of spaces alone counts as empty, so the Enter that follows is
  // refused.
  field.AllowNull = 0;
  in.Type("  ");
  Drain();
  // Earlier calls may have flushed too, so the count is compared with its value just before the
  // Enter. The "q" queued behind Enter shows that the flush drops what was typed after it.
  const int flushes = in.AllFlushes;
  in.TypeCodes({13, 'q'});
  EXPECT_EQ(field.Manage(), 0);  // refused: the input is flushed and the field goes on
  EXPECT_EQ(in.AllFlushes, flushes + 1);
  EXPECT_TRUE(in.Chars.empty());
  EXPECT_EQ(field.Active, 1);
  field.AllowNull = 1;
  // The same two spaces are now accepted, and they are returned as typed, not trimmed.
  in.TypeCodes({13});
  EXPECT_EQ(field.Manage(), 1);
  EXPECT_EQ(field.Text, "  ");

  field.Init(nullptr, "keep", 0, 0, nullptr);
  // Esc ends the field with -1, which callers can tell from the 1 of Enter and the 0 of a field
  // still running. The text survives unless ClearTextOnEscape is set.
  in.TypeCodes({27});
  EXPECT_EQ(field.Manage(), -1);
  EXPECT_EQ(field.Text, "keep");
  field.Init(nullptr, "gone", 0, 0, nullptr);
  field.ClearTextOnEscape = 1;
  in.TypeCodes({27});
  EXPECT_EQ(field.Manage(), -1);
  EXPECT_EQ(field.Text, "");
  field.Init(nullptr, "stay", 0, 0, nullptr);
  field.AllowEscToAbort = 0;
  in.TypeCodes({27});
  EXPECT_EQ(field.Manage(), 0);
  EXPECT_EQ(field.Active, 1);

  field.Init(nullptr, "", 0, 0, nullptr);
  field.PlayTypingSoundOnEnter = 0;
  // Sounds runs on through the whole test, since Init does not reset it, so only the change is
  // checked.
  const int sounds = field.Sounds;
  in.TypeCodes({13});
  EXPECT_EQ(field.Manage(), 1);
  EXPECT_EQ(field.Sounds, sounds);
}

TEST_F(TextInputTest, NumbersOnlyUppercaseFirstAndPixelLimit) {
  field.NumbersOnly = 1;
  in.Type("a1b2");
  // The text goes "1", "12", then Esc does nothing, Backspace gives "1" and "3" gives "13". Esc
  // would normally abort here, as AllowEscToAbort was not switched off; NumbersOnly makes the
  // field pass over it.
  in.TypeCodes({27, 8, '3', 13});
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(field.Text, "13");

  field.Init(nullptr, "", 0, 0, nullptr);
  field.NumbersOnly = 0;
  field.UppercaseFirstCharAsTyped = 1;
  field.AllowExtendedChars = 1;
  in.Type("ab");
  // Once both letters are erased the next one is first again, so "c" becomes "C" while "d" stays
  // small: the capital depends on the place, not on being the first key typed.
  in.TypeCodes({8, 8, 'c', 'd'});
  Drain();
  EXPECT_EQ(field.Text, "Cd");
  field.Init(nullptr, "", 0, 0, nullptr);
  in.TypeCodes({0xE9});
  field.Manage();
  EXPECT_EQ(field.Text, "\xC3\x89");

  field.Init(nullptr, "", 0, 0, TenPixelFont());
  field.UppercaseFirstCharAsTyped = 0;
  // At ten pixels a character "abc" is 30 wide and fits; "d" would make 40, over the limit of 35,
  // so it and the rest are dropped. GetWidth measures the text with its argument added.
  field.MaxPixelWidth = 35;
  in.Type("abcdef");
  Drain();
  EXPECT_EQ(field.Text, "abc");
  EXPECT_EQ(field.GetWidth("d"), 40);
}

TEST_F(TextInputTest, CursorBlinksEveryFiftyTicks) {
  std::vector<int> flips;
  int last = field.CursorOn;
  for (int tick = 1; tick <= 150; ++tick) {
    field.Manage();
    if (field.CursorOn != last) flips.push_back(tick);
    last = field.CursorOn;
  }
  EXPECT_EQ(flips, (std::vector<int>{50, 100, 150}));
  // The speed is given in milliseconds and stored in ticks of five, so 100 becomes 20. The call
  // also lights the cursor, which the three flips had left dark.
  field.SetCursorFlashSpeed(100);
  EXPECT_EQ(field.CursorFlashSpeed, 20);
  EXPECT_EQ(field.CursorOn, 1);
}

TEST_F(TextInputTest, DrawsTextCursorAndDotsTogether) {
  uitest::TRecording rec;
  field.Init(nullptr, "abc", 100, 200, TenPixelFont());
  // Without a shadow each character gives one quad, which the counts below depend on.
  field.TextShadow.reset();
  field.DrawDots = 1;
  field.OffsetX = 5;
  field.OffsetY = 6;
  field.Draw();
  auto quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 3u + 1u + 6u);  // text, cursor, six dots: ten places
  // The start is the field's place plus its offset: 100 + 5 and 200 + 6. Three characters of ten
  // pixels then put the cursor at 135.
  EXPECT_FLOAT_EQ(quads[0].X, 105);
  EXPECT_FLOAT_EQ(quads[0].Y, 206);
  EXPECT_FLOAT_EQ(quads[3].X, 135);   // cursor after the text
  EXPECT_EQ(quads[3].R, 0);           // cyan
  EXPECT_FLOAT_EQ(quads[4].X, 145);   // dots after the cursor
  EXPECT_EQ(quads[4].R, 150);

  // Blinked off, the cursor leaves its place empty; full, there is no cursor.
  rec.Rec.Clear();
  field.CursorOn = 0;
  field.Draw();
  quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 9u);
  // The first dot is still at 145, as it was with the cursor lit, so the dots do not jump as it
  // blinks.
  EXPECT_FLOAT_EQ(quads[3].X, 145);
  rec.Rec.Clear();
  field.Text = "abcdefghij";
  field.Draw();
  EXPECT_EQ(rec.Of(TDrawOp::SubImageRect).size(), 10u);

  // Finished fields draw only when forced.
  field.Finish();
  rec.Rec.Clear();
  field.Draw();
  EXPECT_TRUE(rec.Rec.Records.empty());
  field.ForceDraw = 1;
  field.Draw();
  EXPECT_FALSE(rec.Rec.Records.empty());
  int r, g, b;
  plat::GetColor(r, g, b);
  // A sum of 765 is possible only with all three parts at 255, so Draw has put the colour back to
  // white.
  EXPECT_EQ(r + g + b, 765);
}

TEST(TextInput, FileNameSafeCharacters) {
  TTextInput field;
  // No Init is needed first, as the call only fills the list of banned characters that the typing
  // filter reads.
  field.MakeCharsFileNameSafe();
  EXPECT_EQ(field.BannedChars, "\"|*\\/:;~?<>,+=%");
}

TEST(TextCursor, WritesLinesOneUnderAnother) {
  uitest::TRecording rec;
  TTextCursor cursor;
  cursor.Init(10, 20, 15);
  // OutputNL writes at the current line and then moves y down by the step of 15, from 20 to 35;
  // Output leaves y where it is.
  cursor.OutputNL("one");
  cursor.Output("two");
  auto texts = rec.Of(TDrawOp::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Y, 20);
  EXPECT_EQ(texts[1].Y, 35);
  EXPECT_EQ(cursor.y, 35);
  cursor.Shadow = 1;
  rec.Rec.Clear();
  cursor.Output("three");
  // One call gives two text draws, the shadow and the text itself.
  EXPECT_EQ(rec.Of(TDrawOp::Text).size(), 2u);
}

}  // namespace
