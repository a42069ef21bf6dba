/*
 * Turns queued key codes into an edited line of text and draws it. Init or Reset opens the field
 * and blocks the game's keys; Manage then takes one character per call, filters it, and appends
 * it, deletes, or closes the field through Finish, which gives the keys back. CurrentChar must
 * stay one more than the number of characters in Text, since the length limit and Backspace rely
 * on it while Draw counts Text afresh.
 */
#include "ui/textinput.h"

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "common/gamelink.h"
#include "common/textdraw.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/imagefont.h"
#include "platform/window/keycodes.h"
#include "ui/bitmapfont.h"
#include "ui/uihost.h"

namespace {

// Encodes one code point as one to four bytes: 0xE9 gives 0xC3 0xA9. The value is not checked
// here, so the caller must filter it first, as Manage does.
std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// A code point UTF-8 can carry (no surrogate halves, nothing past U+10FFFF).
bool Encodable(int32_t c) { return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// The first `count` characters of UTF-8 text.
std::string LeadingChars(const std::string& text, int32_t count) {
  size_t pos = 0;
  for (int32_t i = 0; i < count && pos < text.size(); ++i) plat::NextCodePoint(text, pos);
  return text.substr(0, pos);
}

bool Contains(const std::string& set, int32_t c) {
  size_t pos = 0;
  while (pos < set.size())
    if (static_cast<int32_t>(plat::NextCodePoint(set, pos)) == c) return true;
  return false;
}

int32_t UpperFirst(int32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xE9 becomes 0xC9. 0xF7 is the division sign, and 0xFF is left out because its capital lies
  // outside Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1 letters
  return c;
}

bool BlankAfterTrim(const std::string& text) {
  // The bytes must be unsigned: those of a multi-byte character are 0x80 or higher and would pass
  // as blank if read as negative. Empty text counts as blank too.
  for (unsigned char ch : text)
    if (ch > 32) return false;
  return true;
}

}  // namespace

TTextInput::TTextInput()
    : TextCol(TColor::Create(0, 0, 0, 1.0f)),
      TextShadow(std::make_shared<TShadow>()),
      DotCol(TColor::Create(0, 0, 0, 1.0f)),
      CursorCol(TColor::Create(0, 0, 0, 1.0f)) {}

int32_t TTextInput::Length() const {
  int32_t n = 0;
  size_t pos = 0;
  while (pos < Text.size()) {
    plat::NextCodePoint(Text, pos);
    ++n;
  }
  return n;
}

void TTextInput::Init(std::shared_ptr<TImageFont> font, const std::string& text, int32_t x, int32_t y,
                      std::shared_ptr<TBitmapFont> bitmapFont) {
  Font = std::move(font);
  BitmapFont = std::move(bitmapFont);
  Text = text;
  X = x;
  Y = y;
  // Text must be set first; a starting text of 3 characters gives 4.
  CurrentChar = Length() + 1;
  TextCol->Set(255, 255, 255, 1.0f);
  DotCol->Set(150, 150, 150, 1.0f);
  CursorCol->Set(0, 255, 255, 1.0f);
  SetCursorFlashSpeed(250);
  Reset();
}

void TTextInput::Reset() {
  Active = 1;
  Done = 0;
  UiHost().SetBlockKeys(1);
  UiHost().FlushKeys();
}

void TTextInput::SetCursorFlashSpeed(int32_t ms) {
  CursorFlashSpeed = static_cast<int32_t>(CalcAnimLength(static_cast<float>(ms)));
  CursorFlashCounter = 0;
  CursorOn = 1;
}

int32_t TTextInput::Manage() {
  if (Active == 0) return 0;
  int32_t c = UiHost().GetChar();
  if (c != 0 && Contains(BannedChars, c)) c = 0;

  if (c == plat::kKeyBackspace) {
    if (CurrentChar > 1) {
      --CurrentChar;
      PlayTypingSound();
    }
    // With "abc", CurrentChar has just gone from 4 to 3, so the first 2 characters stay. At
    // CurrentChar 1 nothing is left to delete and no sound plays.
    Text = LeadingChars(Text, CurrentChar - 1);
  }

  if (NumbersOnly && c != plat::kKeyEnter && !(c >= '0' && c <= '9')) c = 0;

  const bool printable = (c >= 32 && c <= 126) || (c >= 127 && AllowExtendedChars == 1 && Encodable(c));
  // At MaxLength 10 the tenth character is taken while CurrentChar is 10; it then becomes 11 and
  // further ones are refused until a Backspace.
  if (printable && CurrentChar <= MaxLength) {
    const int32_t typed = UppercaseFirstCharAsTyped && CurrentChar == 1 ? UpperFirst(c) : c;
    const std::string ch = Utf8(static_cast<uint32_t>(typed));
    // GetWidth adds the new character to the existing text, so the limit applies to the whole
    // line.
    if (MaxPixelWidth == 0 || GetWidth(ch) <= MaxPixelWidth) {
      Text += ch;
      ++CurrentChar;
      PlayTypingSound();
    }
  }

  if (c == plat::kKeyEnter) {
    if (PlayTypingSoundOnEnter) PlayTypingSound();
    if (AllowNull || !BlankAfterTrim(Text)) {
      Finish();
      return 1;
    }
    // A refused blank entry leaves the field active; input still waiting is dropped and typing
    // goes on.
    UiHost().FlushAll();
  }

  if (c == plat::kKeyEsc && AllowEscToAbort) {
    if (ClearTextOnEscape) Text.clear();
    Finish();
    return -1;
  }

  CursorFlashCounter += 1.0f * Delta;
  if (CursorFlashCounter >= static_cast<float>(CursorFlashSpeed)) {
    CursorOn = CursorOn ? 0 : 1;
    CursorFlashCounter = 0;
  }
  return 0;
}

void TTextInput::PlayTypingSound() {
  if (!TypingSound) return;
  if (TChannelArray* channels = AudioHost().Channels()) channels->PlayGameSound(TypingSound, nullptr, 1.0f, 0.0f);
}

void TTextInput::MakeCharsFileNameSafe() { BannedChars = "\"|*\\/:;~?<>,+=%"; }

// With Active at 0, later Manage calls return 0, so the 1 or -1 is reported once until Reset.
void TTextInput::Finish() {
  Active = 0;
  Done = 1;
  UiHost().SetBlockKeys(0);
  UiHost().FlushAll();
}

int32_t TTextInput::GetWidth(const std::string& s) const {
  if (BitmapFont) return static_cast<int32_t>(BitmapFont->StringWidth(Text + s));
  return plat::TextWidth(Text + s);
}

float TTextInput::PieceWidth(const std::string& s) const {
  return BitmapFont ? static_cast<float>(BitmapFont->StringWidth(s)) : static_cast<float>(plat::TextWidth(s));
}

void TTextInput::DrawPiece(const std::string& s, float x, float y, const TColor& color) {
  color.Apply();
  if (TextShadow) {
    TextShadow->ApplyToText();
    ccTextAlpha = color.Alpha;
    if (BitmapFont)
      BitmapFont->DrawAlignedWithShadow(s, x, y, 0, 0, 0);
    else
      ccDrawText(s, x, y, 1, 0);
  } else {
    if (BitmapFont)
      BitmapFont->DrawAligned(s, x, y, 0, 0, 0, 0);
    else
      ccDrawText(s, x, y, 0, 0);
  }
}

void TTextInput::Draw() {
  if (!Active && !ForceDraw) return;
  // plat::TextWidth takes no font argument, so the image font is selected before the pieces are
  // measured.
  if (!BitmapFont) plat::SetImageFont(Font.get());
  const float tx = static_cast<float>(X) + OffsetX, ty = static_cast<float>(Y) + OffsetY;
  DrawPiece(Text, tx, ty, *TextCol);

  float cx = tx + PieceWidth(Text);
  int32_t places = Length();
  if (DrawUnderscore && places < MaxLength) {
    if (CursorOn) DrawPiece("_", cx, ty + static_cast<float>(CursorYOffset), *CursorCol);
    // The cursor keeps its place while blinked off, so the dots stay put.
    ++places;
    cx += PieceWidth("_");
  }
  // With MaxLength 10 and 3 characters, the underscore takes the fourth place and 6 dots follow; a
  // full field gets neither.
  if (DrawDots && MaxLength - places > 0) DrawPiece(std::string(MaxLength - places, '.'), cx, ty, *DotCol);
  TColor::Restore();
}
