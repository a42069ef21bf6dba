#pragma once
// The one-line keyboard entry field: takes typed characters from the game's
// character queue one per logic tick, filters them, edits with Backspace,
// finishes on Enter or Esc, and draws the text with a blinking underscore
// cursor and optional dots for the free places. While it is active the game's
// own key handling is blocked so that typing is not taken as game keys.
//
// Text is UTF-8; lengths and Backspace count whole characters (code points).
#include <cstdint>
#include <memory>
#include <string>

#include "common/color.h"

class TBitmapFont;
class TGameSound;
class TImageFont;
class TShadow;

class TTextInput {
 public:
  std::string Text;
  int32_t MaxLength = 10;      // characters
  int32_t MaxPixelWidth = 0;   // 0: no pixel limit
  int32_t CurrentChar = 0;     // characters in Text + 1
  int32_t Active = 0;
  int32_t Done = 0;
  int32_t ForceDraw = 0;       // draw even when not active
  int32_t X = 0, Y = 0;
  std::shared_ptr<TColor> TextCol;
  std::shared_ptr<TShadow> TextShadow;  // none: no shadow
  std::shared_ptr<TColor> DotCol;
  std::shared_ptr<TColor> CursorCol;
  int32_t CursorYOffset = 0;
  std::shared_ptr<TImageFont> Font;
  std::shared_ptr<TBitmapFont> BitmapFont;  // used instead of Font when set
  int32_t DrawDots = 0;
  int32_t DrawUnderscore = 1;
  float CursorFlashCounter = 0;
  int32_t CursorFlashSpeed = 0;  // ticks per cursor state
  int32_t CursorOn = 1;
  int32_t AllowEscToAbort = 1;
  int32_t AllowNull = 1;         // Enter accepted with a blank text
  std::string BannedChars;       // UTF-8; each character is refused
  int32_t AllowExtendedChars = 0;  // codes 127 and above
  int32_t NumbersOnly = 0;
  std::shared_ptr<TGameSound> TypingSound;
  int32_t PlayTypingSoundOnEnter = 1;
  float OffsetX = 0, OffsetY = 0;
  int32_t ClearTextOnEscape = 0;
  int32_t UppercaseFirstCharAsTyped = 0;

  TTextInput();
  virtual ~TTextInput() = default;

  void Init(std::shared_ptr<TImageFont> font, const std::string& text, int32_t x, int32_t y,
            std::shared_ptr<TBitmapFont> bitmapFont);
  // Active again (keys blocked, pending input dropped), text kept.
  void Reset();
  void SetCursorFlashSpeed(int32_t ms);
  // Once per logic tick: 0 while typing, 1 after Enter, -1 after Esc.
  int32_t Manage();
  virtual void PlayTypingSound();
  // Bans the characters a file name must not hold.
  void MakeCharsFileNameSafe();
  void Finish();
  // Width in pixels of Text + s.
  int32_t GetWidth(const std::string& s) const;
  void Draw();

  // Characters (code points) in Text.
  int32_t Length() const;

 private:
  // Draws one piece the way the text is drawn (font, shadow, no rounding).
  void DrawPiece(const std::string& s, float x, float y, const TColor& color);
  float PieceWidth(const std::string& s) const;
};
