/*
 * Shows a message with one OK button: Create builds the box and its menu, and Manage returns 1
 * once it has closed.
 */
#include "ui/dialogok.h"

#include "graphics/gfxmath.h"
#include "platform/window/keycodes.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"
#include "ui/uihost.h"

std::unique_ptr<TDialogOK> TDialogOK::Create(const std::string& caption, std::shared_ptr<TImage> background,
                                             int nw, int nh, int nx) {
  auto d = std::make_unique<TDialogOK>();
  d->Init(caption, std::move(background), nw, nh, nx, 0);
  d->MenuCreate();
  return d;
}

int TDialogOK::MenuCreate() {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->SetShadow(1, 3.0f, 3.0f, 0.4f);
  Menu->AddQuick("OK", "")->OKButton = 1;
  return MenuPosition();
}

int TDialogOK::OKClick() {
  UiHost().FlushAll();
  return Close(1);
}

// The caption's height is taken again after the base class may have wrapped it. Caption 60, Gap
// 20, Border 20 and menu 40 give 160.
int TDialogOK::CalcSize() {
  TDialog::CalcSize();
  if (!Background)
    h = gfx::TruncInt(Caption->CalcHeight() + static_cast<float>(Gap + 2 * Border) +
                      static_cast<float>(MenuHeight()));
  return 0;
}

int TDialogOK::MenuPosition() { return PlaceMenuInBody(); }

int TDialogOK::Manage() {
  if (TDialog::Manage() == 0) return 0;
  if (CloseResult != 0) return CloseResult;
  // Input counts only at rest. Enter needs no test below, since OKButton lets it press the button
  // and Clicked reports that.
  if (Transitioning != 0) return 0;
  if (UiHost().KeyHit(plat::kKeyEsc) || (ClickAnywhereCloses == 1 && GameMouse().GetMh(1))) {
    if (auto ok = Menu ? Menu->FindButton("OK") : nullptr) ok->SimulateClick();
    return OKClick();
  }
  if (Menu && Menu->Clicked("OK")) return OKClick();
  return 0;
}
