/*
 * Runs the panel of choices after a game: Init builds and places the buttons, Logic turns a tick's
 * click into Selected, and Draw paints what is offered. Before Init, Menu is null and Show is 0,
 * so Logic and Draw return early. Logic and Draw take the same three flags, but only Draw removes
 * buttons.
 */
#include "table/endlevelmenu.h"

#include "common/ccimages.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "ui/button.h"
#include "ui/menu.h"

QMEndLevelMenu::QMEndLevelMenu() : X(ScreenWidth / 2), Y(ScreenHeight / 2) {}
QMEndLevelMenu::~QMEndLevelMenu() = default;

int QMEndLevelMenu::Init(int x, int y) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->AddQuick("nextpuzzle", "nextpuzzle");
  Menu->AddQuick("restartpuzzle", "restartpuzzle");
  Menu->AddQuick("backtomenu", "backtomenu");
  orgX = x;
  orgY = y;
  PositionMenu();
  Menu->Report("endlevel");
  images.Load("endlevelback", "", -1, 1);
  Show = 1;
  return 0;
}

int QMEndLevelMenu::PositionMenu() {
  if (!Menu) return 0;
  // Only orgX chooses centring; a negative orgY beside a valid orgX is used as it is. Centring
  // leaves X and Y alone, so the background stays at the screen centre set by the constructor
  // unless an earlier Init moved it.
  if (orgX <= -1) {
    Menu->Centre();
  } else {
    X = orgX;
    Y = orgY;
    Menu->SetX(static_cast<float>(X));
    Menu->SetY(static_cast<float>(Y));
  }
  return 0;
}

int QMEndLevelMenu::Logic(int showNext, int showRestart, int showBack) {
  // Reset before the early return, so an old choice is never reported again.
  Selected = 0;
  if (!Show || !Menu) return 0;
  Menu->Manage(0, 0);
  // Each test consumes its click; a later choice overrides an earlier one.
  if (Menu->Clicked("nextpuzzle") && showNext) Selected = 1;
  // Clicked comes before the flag so that a click on a choice not offered is used up too.
  if (Menu->Clicked("restartpuzzle") && showRestart) Selected = 2;
  if (Menu->Clicked("backtomenu") && showBack) Selected = 3;
  return 0;
}

int QMEndLevelMenu::Draw(int showNext, int showRestart, int showBack) {
  if (!Show || !Menu) return 0;
  if (const auto back = images.Find("endlevelback"); back && back->image)
    ccDrawImage(*back->image, static_cast<float>(X), static_cast<float>(Y));
  const std::pair<int, const char*> choices[] = {
      {showNext, "nextpuzzle"}, {showRestart, "restartpuzzle"}, {showBack, "backtomenu"}};
  for (const auto& [shown, name] : choices) {
    if (shown) continue;
    // A button already removed is not found again, so the column is placed anew only when one
    // goes.
    if (auto button = Menu->FindButton(name)) {
      Menu->Items.remove(button);
      // The remaining buttons are centred anew as a block.
      PositionMenu();
      Menu->Report("endlevel");
    }
  }
  Menu->Draw(0, 0);
  return 0;
}
