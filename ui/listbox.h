#pragma once
// A scrolling list of text rows inside a box. The player highlights a row by
// clicking it or with Up and Down (auto-repeating), and confirms one by
// double-clicking it. The list can draw a background picture, a filled box,
// a highlight bar under or over the highlighted row, locked rows in a colour
// of their own and an optional scroll bar, and it can play a click sound.
#include <memory>
#include <string>
#include <vector>

#include "common/color.h"
#include "common/shapes.h"

class TBitmapFont;
class TChannel;
class TFont;
class TGameImage;
class TGameSound;
class TImageFont;
class TKeyRepeat;
class TScrollBar;
class TShadow;

class TListBox {
 public:
  std::shared_ptr<TFont> Font;
  int DrawBox = 1;
  std::shared_ptr<TBox> Box;
  std::shared_ptr<TGameImage> Background;
  int BackgroundOffsetX = 0, BackgroundOffsetY = 0;
  int TextBorder = 10;  // left inset of the text
  int Gap = 5;          // space above and below each row's text
  int LineYOffset = 0;
  int LineHeight = 0;
  int Centred = 0;
  std::vector<std::string> Strings;  // the rows in display order
  int Index = -1;                    // the highlighted row, -1 for none
  int TopIndex = 0;                  // the first visible row
  std::string Value;                 // text of the highlighted row
  std::shared_ptr<TColor> HighlightCol;
  int HighlightUnder = 1;
  int HighlightTopBorder = 0, HighlightBottomBorder = 0;
  int DoubleClicked = -1;
  float DoubleClickTime = 100.0f;   // ticks
  float DoubleClickCounter = 0.0f;  // ticks left of the open window
  int Limit = 0;                    // visible rows; 0 shows every row from TopIndex
  int RoundHeight = 1;
  std::shared_ptr<TGameSound> ClickSound;
  std::shared_ptr<TChannel> ClickChannel;  // used only without the sound service
  int NoShadowOnHighlighted = 0;
  int ArrowKeysMoveHighlight = 1;
  std::vector<int> LockedArray;  // entry i non-zero: row i is locked
  std::shared_ptr<TColor> LockedColor;
  std::shared_ptr<TScrollBar> ScrollBar;
  float Scale = 1.0f;
  float FontScale = 1.0f;
  double OldScale = 0.0;
  std::shared_ptr<TKeyRepeat> UpKeyRepeat, DownKeyRepeat;
  int RoundTextX = 1, RoundTextY = 1;

  virtual ~TListBox() = default;

  // first has no effect; doubleClickMs becomes DoubleClickTime in ticks.
  static std::shared_ptr<TListBox> Create(int first, int gap, int centred, int drawBox, int doubleClickMs);
  // Row height from the font; with RoundHeight the box shrinks to whole rows.
  int CalcLineHeight();
  int ClearIndex();
  int Draw();
  int DrawHighlight();
  int GetDoubleClicked();
  int GetIndexY();
  // One past the last visible row.
  int GetTempLimit();
  int Init(int first, int gap, int centred, int drawBox);
  int Kill();
  // Takes every mouse hit of the tick, whether or not a row is under it.
  int Manage();
  int PlayClick();
  int SetClickSound(std::shared_ptr<TGameSound> sound);
  int SetCoords(float x, float y, float w, float h);
  // -1 or an existing row; any other row is a fatal error.
  int SetIndex(int i);
  int SetTopIndex(int t);
  int SetupBox(std::shared_ptr<TColor> colour);
  int SetupFont(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> colour, std::shared_ptr<TShadow> shadow,
                std::shared_ptr<TBitmapFont> bitmapFont, std::shared_ptr<TColor> inverseColour);

 private:
  int RowCount() const { return static_cast<int>(Strings.size()); }
  bool Locked(int row) const;
};
