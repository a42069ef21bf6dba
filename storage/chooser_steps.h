#pragma once
// The steps both choosers take once their list has run: a double click
// (with the accepting button's click) or the accepting button chooses, Esc
// (with that click) or "Cancel" leaves with -1.
#include <string>

#include "ui/menu.h"
#include "ui/uihost.h"

// True when the tick is decided; then result is Manage's answer.
template <class Chooser>
bool ChooseOrLeave(Chooser& chooser, bool doubleClicked, const std::string& acceptButton, int& result) {
  constexpr int kEsc = 27;
  TMenu* menu = chooser.Menu.get();
  if (doubleClicked) {
    chooser.ClickSound();
    result = chooser.OKClick();
    return true;
  }
  if (menu && menu->Clicked(acceptButton)) {
    result = chooser.OKClick();
    return true;
  }
  const bool esc = UiHost().KeyHit(kEsc) != 0;
  if (esc) chooser.ClickSound();
  if (esc || (menu && menu->Clicked("Cancel"))) {
    chooser.CancelClick();
    result = -1;
    return true;
  }
  return false;
}
