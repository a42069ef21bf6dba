/*
 * Asks a yes-or-no question and turns keys and button clicks into one close result. Manage lets
 * the base class run first, then reads the keys, then the buttons; either way YesClick or NoClick
 * calls the owner's function and closes with 1 or -1. No is tested before Yes for both keys and
 * buttons.
 */
#include "ui/dialogyesno.h"

#include "graphics/gfxmath.h"
#include "platform/window/keycodes.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/uihost.h"

namespace {
constexpr int kN = 'N', kY = 'Y';
}  // namespace

std::unique_ptr<TDialogYesNo> TDialogYesNo::Create(const std::string& caption, std::shared_ptr<TImage> background,
                                                   int nw, int nh, int nx, int withMenu, int buttonGap) {
  auto d = std::make_unique<TDialogYesNo>();
  d->Init(caption, std::move(background), nw, nh, nx, 0);
  d->ButtonGap = buttonGap;
  // Without a menu the dialog still answers Esc, N and Y, since the key handling tolerates a null
  // Menu.
  if (withMenu != 0) d->MenuCreate(d->ButtonGap);
  return d;
}

int TDialogYesNo::MenuCreate(int buttonGap) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->SetShadow(1, 3.0f, 3.0f, 0.4f);
  Menu->AddPair("Yes", "No", buttonGap, "");
  // Marks Yes as the button that Enter and Space press; Manage itself reads neither key.
  if (auto yes = Menu->FindButton("Yes")) yes->OKButton = 1;
  return MenuPosition();
}

int TDialogYesNo::YesClick() {
  UiHost().FlushAll();
  // The callback runs before Close, so the dialog has not begun closing when it is called.
  if (YesFunc) YesFunc();
  return Close(1);
}

int TDialogYesNo::NoClick() {
  UiHost().FlushAll();
  if (NoFunc) NoFunc();
  return Close(-1);
}

int TDialogYesNo::ClickSound() {
  if (auto yes = Menu ? Menu->FindButton("Yes") : nullptr) yes->PlayClick();
  return 0;
}

int TDialogYesNo::CalcSize() {
  TDialog::CalcSize();
  if (!Background)
    h = gfx::TruncInt(Caption->CalcHeight() + static_cast<float>(Gap + 2 * Border) +
                      static_cast<float>(MenuHeight()));
  return 0;
}

int TDialogYesNo::MenuPosition() { return PlaceMenuInBody(); }

int TDialogYesNo::Manage() {
  if (TDialog::Manage() == 0) return 0;
  if (CloseResult != 0) return CloseResult;
  if (Transitioning != 0) return 0;
  auto press = [this](const char* name) {
    if (auto b = Menu ? Menu->FindButton(name) : nullptr) b->SimulateClick();
  };
  if (UiHost().KeyHit(plat::kKeyEsc) || UiHost().KeyHit(kN)) {
    press("No");
    return NoClick();
  }
  if (UiHost().KeyHit(kY)) {
    press("Yes");
    return YesClick();
  }
  if (Menu && Menu->Clicked("No")) return NoClick();
  if (Menu && Menu->Clicked("Yes")) return YesClick();
  return 0;
}
