/*
 * Runs a one-line text prompt as a per-tick state machine. Manage first serves whatever lies on
 * top (a follow-up screen, a follow-up dialog, then the error dialog), next the transitions, next
 * the entry field and last the buttons. Acceptance goes through OKClickTest and
 * ProcessOKClickedFunc before OKClick closes with 1, while CancelClick closes with -1. The Text
 * label supplies font and position, which SetupText and SetLabelsXY pass to the TextInput field
 * that holds the typed characters. MenuCreate has to come before SetupText, which adjusts the
 * buttons it finds, and Start comes after both.
 */
#include "ui/dialogtextinput.h"

#include "common/ccimages.h"
#include "common/textdraw.h"
#include "graphics/gfxmath.h"
#include "graphics/shadow.h"
#include "platform/window/keycodes.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/textinput.h"
#include "ui/uihost.h"

using gfx::TruncInt;

namespace {

// Every byte up to 32 counts as blank, so tabs and control characters do too, and an empty text is
// blank. Reading the bytes as unsigned keeps UTF-8 bytes above 127 from turning negative and
// passing for blanks.
bool IsBlank(const std::string& text) {
  for (unsigned char c : text)
    if (c > 32) return false;
  return true;
}

// The first character upper-cased: ASCII letters and the accented letters of
// Latin-1 (two bytes in UTF-8); anything else is left as it is.
void UpperFirstChar(std::string& text) {
  if (text.empty()) return;
  auto& c0 = reinterpret_cast<unsigned char&>(text[0]);
  if (c0 >= 'a' && c0 <= 'z') {
    c0 = static_cast<unsigned char>(c0 - 32);
  } else if (c0 == 0xC3 && text.size() > 1) {
    auto& c1 = reinterpret_cast<unsigned char&>(text[1]);
    // Lower case lies 0x20 above upper case here: C3 A9 (é) becomes C3 89 (É). B7 is the division
    // sign, and BF (ÿ) is outside the range because its capital is not in Latin-1.
    if (c1 >= 0xA0 && c1 <= 0xBE && c1 != 0xB7) c1 = static_cast<unsigned char>(c1 - 0x20);
  }
}

}  // namespace

TDialogTextInput::TDialogTextInput() = default;
// Defined here because the header only forward-declares TTextInput, and the unique_ptr needs the
// complete type to delete it.
TDialogTextInput::~TDialogTextInput() = default;

std::unique_ptr<TDialogTextInput> TDialogTextInput::Create(const std::string& caption, const std::string& text,
                                                           int maxLength, std::shared_ptr<TImage> background,
                                                           int nw, int nx, int ny, int maxPixelWidth) {
  auto d = std::make_unique<TDialogTextInput>();
  // The height goes in as 0; without a background, CalcSize works it out from the contents.
  d->Init(caption, std::move(background), nw, 0, nx, ny);
  d->Text = TLabel::CreateSpecial(text, 0, 0, 0, 0, 0);
  d->BoxColor = TColor::Create(0, 0, 0, 1.0f);
  d->TextInput = std::make_unique<TTextInput>();
  d->TextInput->MaxLength = maxLength;
  d->TextInput->MaxPixelWidth = maxPixelWidth;
  return d;
}

int TDialogTextInput::MenuCreate(int withCancel, int buttonGap) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->SetShadow(1, 3.0f, 3.0f, 0.4f);
  if (withCancel != 0)
    Menu->AddPair("OK", "Cancel", buttonGap, "");
  else
    Menu->AddQuick("OK", "");
  // This holds only until SetupText, which clears the flag again so that Enter goes through the
  // field.
  if (auto ok = Menu->FindButton("OK")) ok->OKButton = 1;
  return MenuPosition();
}

int TDialogTextInput::SetupText(std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                                std::shared_ptr<TShadow> shadow, int fixedWidth,
                                std::shared_ptr<TBitmapFont> bitmapFont) {
  // Font, colour and shadow are moved away here, so the lines below read them back from Text;
  // bitmapFont is passed as a copy because the field needs it too.
  Text->Init(std::move(font), std::move(colour), std::move(shadow), fixedWidth, bitmapFont, nullptr, "");
  Text->CalcSize();
  TextInput->Init(Text->ImageFont, Text->Text, TruncInt(Text->X), TruncInt(Text->Y), bitmapFont);
  // The keys are blocked only once the dialog is started.
  UiHost().SetBlockKeys(0);
  if (Text->Color) TextInput->TextCol->Copy(*Text->Color);
  // The field gets its own copy of the shadow, so later changes to the label's shadow do not reach
  // it.
  TextInput->TextShadow = Text->Shadow ? std::make_shared<TShadow>(*Text->Shadow) : nullptr;
  TextInput->DrawDots = fixedWidth;
  // Copied once: AllowNull must be set before this call for the field to follow it, whereas
  // OKClickTest reads the dialog's own value each time.
  TextInput->AllowNull = AllowNull;
  // Manage treats an aborted field as Cancel, so Esc may abort only where a Cancel button exists.
  // A missing menu counts as having none.
  if (!Menu || !Menu->FindButton("Cancel")) TextInput->AllowEscToAbort = 0;
  // Space types a blank instead of pressing OK. Enter reaches OK through the
  // field, in its turn among the characters typed: the field takes one a
  // tick, so a button hearing Enter itself would finish a name typed quickly
  // (or on a slow frame) before its last letters are in.
  if (auto ok = Menu ? Menu->FindButton("OK") : nullptr) {
    ok->OKButtonUseSpace = 0;
    ok->OKButton = 0;
  }
  return MenuPosition();
}

int TDialogTextInput::Start() {
  TDialog::Start();
  UiHost().SetBlockKeys(1);
  return 0;
}

int TDialogTextInput::CalcSize() {
  TDialog::CalcSize();
  if (!Background) {
    const float textH = Text ? Text->CalcHeight() : 0.0f;
    // With caption 24, text 20, Gap 30, Border 10 and menu 40 the height is 24 + 20 + 60 + 20 + 40
    // = 164.
    h = TruncInt(Caption->CalcHeight() + textH + static_cast<float>(2 * Gap + 2 * Border) +
                 static_cast<float>(MenuHeight()));
  }
  return 0;
}

int TDialogTextInput::SetLabelsXY() {
  TDialog::SetLabelsXY();
  if (!Text) return 0;
  // Both offsets at 0 mean automatic placement; one nonzero value makes both count as absolute
  // coordinates. With x 100 and both borders 10, the text starts at 120.
  if (TextOX == 0 && TextOY == 0) {
    Text->X = static_cast<float>(x + BoxBorderH + TextBorder);
    Text->Y = Caption->Y + Caption->H + static_cast<float>(Gap);
  } else {
    Text->X = static_cast<float>(TextOX);
    Text->Y = static_cast<float>(TextOY);
  }
  if (TextInput) {
    TextInput->X = TruncInt(Text->X);
    // TextYOffset moves only the field; the box drawn behind it still follows Text->Y.
    TextInput->Y = TruncInt(Text->Y + static_cast<float>(TextYOffset));
  }
  return 0;
}

int TDialogTextInput::MenuPosition() { return PlaceMenuInBody(); }

int TDialogTextInput::OKClickTest() {
  TextInput->ForceDraw = 1;
  // Done before the owner's check, so the check sees the text as it will be accepted.
  if (UppercaseFirstChar == 1) UpperFirstChar(TextInput->Text);
  if (ErrorCheckFunc) {
    std::string message;
    // Only -1 refuses; any other result lets the text through to the blank test.
    if (ErrorCheckFunc(TextInput->Text, message) == -1) {
      if (ErrorDialogFunc) DialogOK = ErrorDialogFunc(message);
      if (DialogOK) {
        DialogOK->ReenableEscapeKey = 0;
      } else {
        // No dialog to wait for: the field takes typing again at once.
        TextInput->Reset();
      }
      UiHost().SetBlockKeys(1);
      return 0;
    }
  }
  // A blank text is refused without a message, and only after the owner's check has run, so that
  // check can be handed a blank text.
  if (AllowNull == 0 && IsBlank(TextInput->Text)) {
    UiHost().SetBlockKeys(1);
    return 0;
  }
  return 1;
}

// A callback may store a screen or dialog in OKClickedScreen or OKClickedDialog and return 0: the
// dialog then stays active and Manage runs the stored one from its next call.
int TDialogTextInput::ProcessOKClickedFunc() {
  if (!OKClickedFunc) return 1;
  const int r = OKClickedFunc(*this);
  if (r > 0) return r;
  Active = 1;
  return 0;
}

int TDialogTextInput::OKClick() {
  UiHost().FlushAll();
  return Close(1);
}

int TDialogTextInput::CancelClick() {
  TextInput->ForceDraw = 1;
  UiHost().FlushAll();
  return Close(-1);
}

int TDialogTextInput::ClickSound() {
  if (auto ok = Menu ? Menu->FindButton("OK") : nullptr) ok->PlayClick();
  return 0;
}

int TDialogTextInput::Manage() {
  if (Active == 0) return 0;
  if (OKClickedScreen) {
    if (OKClickedScreen->Logic() != 1) return 0;
    OKClickedScreen->Kill();
    if (Menu) Menu->ClearStates();
    return 1;
  }
  if (OKClickedDialog) {
    // Any nonzero result ends the follow-up dialog and accepts the text, -1 included.
    if (OKClickedDialog->Manage() == 0) return 0;
    OKClickedDialog->Kill();
    OKClickedDialog.reset();
    if (Menu) Menu->ClearStates();
    return OKClick();
  }
  if (DialogOK) {
    if (DialogOK->Manage() == 0) return 0;
    DialogOK->Kill();
    DialogOK.reset();
    if (Menu) {
      // Clearing the states and polling the menu once without sound comes before the normal
      // polling below, which goes on in this same tick.
      Menu->ClearStates();
      Menu->ManageNoSound(0, 0);
    }
    TextInput->Reset();
  }

  ManageTransitions();
  if (CloseResult != 0) return CloseResult;
  if (Disabled == 1 || Transitioning == 2)
    if (Menu) Menu->ManageFixedGlowOnly();
  // No typing or click is read while a transition runs.
  if (Transitioning > 0) return 0;

  auto ok = Menu ? Menu->FindButton("OK") : nullptr;
  auto cancel = Menu ? Menu->FindButton("Cancel") : nullptr;
  // The field is polled ahead of the menu: 1 means the entry was finished, -1 that it was aborted.
  // The matching button is then only made to look and act pressed through SimulateClick.
  const int r = TextInput->Manage();
  if (r == 1) {
    if (ok) ok->SimulateClick();
    if (OKClickTest() && ProcessOKClickedFunc()) return OKClick();
    return 0;
  }
  if (r == -1) {
    if (cancel) cancel->SimulateClick();
    return CancelClick();
  }
  if (!Menu) return 0;
  Menu->Manage(0, 0);
  if (Menu->Clicked("OK") && OKClickTest() == 1) {
    // A click on OK leaves the field still open, so it is finished here, but only after the test
    // has passed; a refused text stays editable.
    TextInput->Finish();
    return ProcessOKClickedFunc() ? OKClick() : 0;
  }
  if (cancel) {
    const bool clicked = Menu->Clicked("Cancel") != 0;
    // Esc is also heard here, outside the field, but only while Cancel is active. Only this path
    // calls ClickSound; a real click on the button does not.
    if (clicked || (cancel->Active && UiHost().KeyHit(plat::kKeyEsc))) {
      TextInput->Finish();
      if (!clicked) ClickSound();
      return CancelClick();
    }
  }
  return 0;
}

int TDialogTextInput::Draw() {
  // DrawDisabled hides the dialog and its error dialog, yet a follow-up screen or dialog is still
  // drawn. If the base Draw gives 0, nothing more is drawn at all.
  if (DrawDisabled == 0) {
    if (TDialog::Draw() == 0) return 0;
    if (DrawBox == 1 && BoxColor) {
      BoxColor->Apply();
      // With x 100, w 400 and BoxBorderH 10 the box starts at 110 and is 380 wide; a text 20 high
      // with BoxBorderV 5 gives a height of 30.
      ccDrawRect(static_cast<float>(x + BoxBorderH) + OffsetX,
                 Text->Y - static_cast<float>(BoxBorderV) + OffsetY, static_cast<float>(w - 2 * BoxBorderH),
                 Text->H + static_cast<float>(2 * BoxBorderV), nullptr);
      TColor::Restore();
    }
    TextInput->OffsetX = OffsetX;
    TextInput->OffsetY = OffsetY;
    TextInput->Draw();
    if (DialogOK) {
      // Dimming falls between the two draws, so it darkens the prompt but not the error dialog.
      if (DimWhenShowingDialogs) ccDimScreen(0.5f);
      DialogOK->Draw();
    }
  }
  if (OKClickedScreen) OKClickedScreen->Draw();
  if (OKClickedDialog) OKClickedDialog->Draw();
  return 1;
}

int TDialogTextInput::Kill() {
  TDialog::Kill();
  if (Text) Text->Kill();
  BoxColor.reset();
  return 0;
}
