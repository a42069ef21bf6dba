#pragma once
// The list inside the saved-game and layout chooser: eight rows of text in a
// box, a selection made by pressing a row with any mouse button, and a double
// click (a second press on the selected row within DoubleClickTime ticks).
// It has no scroll bar, keys or wheel of its own: the owner moves the window
// of rows (StartList to EndList) and reads Index, Value and DoubleClicked.
#include <memory>
#include <string>
#include <vector>

#include "common/color.h"
#include "common/shapes.h"

class TChannel;
class TFont;
class TGameSound;
class TImageFont;
class TShadow;

class QMListBox {
 public:
  // The last row of a full window, counted from 0: a full window is eight rows.
  static constexpr int LastItemInList = 7;

  std::shared_ptr<TFont> Font;
  int DrawBox = 1;
  std::shared_ptr<TBox> Box;
  int TextBorder = 10;
  int Gap = 5;
  int LineHeight = 0;
  int Centred = 0;
  std::vector<std::string> Strings;  // the entries in display order; the owner fills it
  int Index = -1;                    // the selected entry, -1 for none
  std::string Value;                 // the selected entry's text
  int Clicked = -1;
  std::shared_ptr<TColor> HighlightCol;
  int HighlightUnder = 1;
  int DoubleClicked = -1;           // the entry last double-clicked; the owner acts on it at once
  float DoubleClickTime = 500.0f;   // ticks
  float DoubleClickCounter = 0.0f;  // ticks left of the open window
  int RoundHeight = 1;
  std::shared_ptr<TGameSound> ClickSound;
  std::shared_ptr<TChannel> ClickChannel;
  int StartList = 0;             // the entry in the first row
  int EndList = LastItemInList;  // the entry in the last row; -1 for an empty list

  virtual ~QMListBox() = default;

  static std::unique_ptr<QMListBox> Create(int first, int gap, int centred, int drawBox, int doubleClickMs);
  // first is not read.
  virtual int Init(int first, int gap, int centred, int drawBox);
  virtual int SetupFont(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> colour,
                        std::shared_ptr<TShadow> shadow);
  virtual int SetCoords(float x, float y, float w, float h);
  virtual int SetupBox(std::shared_ptr<TColor> colour);
  // Row height from the font; with RoundHeight the box is cut to whole rows.
  virtual int CalcLineHeight();
  virtual int ClearIndex();
  // -1 or a position in the list; any other position selects nothing.
  virtual int SetIndex(int i);
  // Once per logic tick: a press on a row selects it or double-clicks it.
  virtual int Manage();
  virtual int Draw();
  virtual int DrawHighlight();
  virtual int Kill();

  int Count() const { return static_cast<int>(Strings.size()); }
};
