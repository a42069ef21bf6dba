#pragma once
// The layout editor, the fourth game mode (number 1). The player places
// face-down cards with the left button, each at the angle set for the next
// card and, unless Shift is held, on a 15-pixel grid; holds Ctrl and moves the
// pointer sideways to turn that angle; and removes a free card with the right
// button (or Ctrl and the left). The cards no other card lies on show face up.
// Saving, loading and clearing the layout are the in-game controls' dialogs;
// they call Cards, FileName, IsLayoutValid and UpdatedCards here.
#include <cstdint>
#include <memory>
#include <string>

#include "table/cardlist.h"
#include "table/gamemode.h"
#include "table/layoutfile.h"

class TDialog;
class TDialogTextInput;

class TGameModeEditor : public TGameMode {
 public:
  std::unique_ptr<TCardList> Cards;  // the layout, in drawing order; made by the first Clear
  // Never set: the chooser and the name prompt the editor uses are the in-game controls' own.
  std::unique_ptr<TDialog> SaveGameManager;
  std::unique_ptr<TDialogTextInput> SaveGameNameInput;
  std::string FileName;     // the layout last saved or loaded, without folder and extension
  float Rotation = 0;       // the angle of the next card, 0 to 360
  int32_t IsRotating = 0;   // a Ctrl key is held
  int32_t OrgRotationX = 0, OrgRotationY = 0;  // the pointer when the Ctrl hold began
  int32_t CurrentRotationX = 0;
  int32_t LastRotationX = 0;  // the pointer x of the last tick of a hold; kept between holds
  int32_t UseGrid = 1;        // 0 while a Shift key is held

  // The play area (a card must lie wholly inside), the grid and the file offset.
  static constexpr int AreaLeft = 25, AreaTop = 25, AreaRight = 775, AreaBottom = 440;
  static constexpr int GridSize = 15;
  static constexpr int FileOffsetX = 25, FileOffsetY = 25;
  // A card lies wholly inside the play area, so its centre does; laid out by
  // the games, 100 pixels lower, that centre stays on the table, and the
  // reader takes every layout the editor can write.
  static_assert(AreaLeft - FileOffsetX + LayoutPlayOffsetX >= 0 &&
                    AreaRight - FileOffsetX + LayoutPlayOffsetX < kCanvasWidth &&
                    AreaTop - FileOffsetY + LayoutPlayOffsetY >= 0 &&
                    AreaBottom - FileOffsetY + LayoutPlayOffsetY < kCanvasHeight,
                "the editor's play area lies on the games' table");

  TGameModeEditor();
  ~TGameModeEditor() override;

  int Clear() override;
  int Draw() override;
  // Ignores its arguments: the editor starts empty. Makes no deal.
  bool Init(const std::string& layoutPath, int isCustom) override;
  int Logic() override;

  int DrawBounds();
  int DrawPlayingCards(int showMouseOver);
  int DrawTextMessage();
  // Where a card would go now: the point where Ctrl went down while turning,
  // else the pointer, on the grid unless Shift is held.
  int GetPositionX() const;
  int GetPositionY() const;
  static int GetGridX(int x);
  static int GetGridY(int y);
  // 0 valid; 1 no cards or an odd number; 2 fewer than two free cards; 3 no
  // deal that can be cleared was found.
  int IsLayoutValid() const;
  // 1 when a card placed now at GetPositionX/Y with the current angle would
  // lie wholly inside the play area; always 1 while turning.
  int IsCardWithinBounds() const;
  // Removes the first free card under the pointer on a right click.
  int ManageCards();
  // Covering and face-up state after the layout changed.
  int UpdatedCards();

 private:
  // A card with the current angle at (x, y) touches nothing outside the play area.
  bool FitsInPlayArea(int x, int y) const;
};
