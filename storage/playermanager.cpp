/*
 * Runs a list of players, one row per ".dat" file in the profile folder, with buttons to choose,
 * create, delete and leave. Create builds the dialog and highlights the current player; after
 * Start, Manage is called each tick and gives 0 while nothing is decided, 1 once a player is
 * chosen and -1 on leaving. A message, a yes/no question or a name prompt can open on top and is
 * served before the list. The folder is the source of truth: the rows are read again after a
 * creation or deletion. A chosen row takes effect through MakeCurrent.
 */
#include "storage/playermanager.h"

#include <algorithm>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/stringhelpers.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/player_names.h"
#include "graphics/gameimage.h"
#include "graphics/gfxmath.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "storage/chooser_steps.h"
#include "storage/filelisting.h"
#include "storage/profiles.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/menu.h"
#include "ui/textinput.h"
#include "ui/uihost.h"

// Given to the name prompt as banned characters, since the name becomes part of a file path; both
// slashes are among them.
const char* const FileNameUnsafeChars = "\"|*\\/:;~?<>,+=%";

namespace {
constexpr int kDelete = 46;

std::string ProfileFolder() { return Game ? Game->ProfilePath : std::string(); }

void DrawImageAt(const std::shared_ptr<TGameImage>& picture, int px, int py) {
  if (picture && picture->image) plat::DrawImage(*picture->image, static_cast<float>(px), static_cast<float>(py), 0);
}
}  // namespace

TPlayerManager::TPlayerManager() = default;
TPlayerManager::~TPlayerManager() = default;

std::unique_ptr<TPlayerManager> TPlayerManager::Create(const std::string& caption, std::shared_ptr<TImage> background,
                                                       int width, int x, int y, int limit,
                                                       const std::string& buttonImage) {
  auto m = std::make_unique<TPlayerManager>();
  m->Build(caption, std::move(background), width, x, y, limit, buttonImage);
  m->HighlightCurrentPlayer();
  return m;
}

void TPlayerManager::Build(const std::string& caption, std::shared_ptr<TImage> background, int width, int nx, int ny,
                           int limit, const std::string& buttonImage) {
  // Without a background the height is the caller's x, as the framework has
  // always done; with one (the only use) the picture sets the size.
  Init(caption, std::move(background), width, nx, 0, 0);
  ListBox = TListBox::Create(10, 5, 0, 1, 500);
  MenuCreate(ButtonGap, buttonImage);
  Limit = limit;
  // A negative limit reaches the list box as 0; CreateProfile takes 0 and below as no limit.
  ListBox->Limit = std::max(limit, 0);
  FillList();
  x = nx;
  y = ny;
}

// ---- Layout ----

int TPlayerManager::Start() {
  TDialog::Start();
  return BoxSize();
}

int TPlayerManager::CalcSize() { return TDialog::CalcSize(); }

int TPlayerManager::MenuCreate(int gap, const std::string& buttonImage) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->SetShadow(1, 3.0f, 3.0f, 0.4f);
  // Manage and ChooseOrLeave look the buttons up by these names, so a renamed one would stop
  // reacting. A given buttonImage replaces only the first argument.
  for (const char* name : {"OK", "Create", "Delete", "Cancel"})
    Menu->AddQuickAuto(buttonImage.empty() ? name : buttonImage, name);
  Menu->MakeRow(gap);
  if (auto ok = Menu->FindButton("OK")) ok->OKButton = 1;
  return MenuPosition();
}

int TPlayerManager::MenuPosition() { return PlaceMenuInBody(); }

// Fits the list between caption and buttons. With h 400, Border 10, a menu of 50, BoxBorderV 5 and
// a caption of 30, the height is 400 - 20 - 50 - 10 - 30 = 290.
int TPlayerManager::BoxSize() {
  TBox& box = *ListBox->Box;
  const float captionH = Caption->H, captionY = Caption->Y;
  ListBox->SetCoords(static_cast<float>(x + BoxBorderH),
                     static_cast<float>(y + Border + BoxBorderV) + captionH, static_cast<float>(w - 2 * BoxBorderH),
                     static_cast<float>(h - 2 * Border - MenuHeight() - 2 * BoxBorderV) - captionH);
  ListBox->CalcLineHeight();
  ListBox->LineHeight += LineHeightAddition;
  box.X += static_cast<float>(BoxXTweak);
  // A BoxY of 0 asks for centring. With the caption ending at 60, the menu at 360 and a box 280
  // high, the gap is 300 and the box starts at 60 + 10 = 70.
  if (BoxY != 0) {
    box.Y = static_cast<float>(BoxY);
  } else {
    const float menuY = Menu ? Menu->y : static_cast<float>(y + h - Border);
    const int gap = gfx::TruncInt(menuY - (captionY + captionH));
    box.Y = captionY + captionH + (static_cast<float>(gap) - box.H) / 2;
  }
  return 0;
}

// ---- The list ----

int TPlayerManager::Names() const { return ListBox ? static_cast<int>(ListBox->Strings.size()) : 0; }

// Replaces the rows but leaves the selection alone, so callers must clear or set the index, or it
// could point at another player's row.
int TPlayerManager::FillList() {
  ListBox->Strings.clear();
  auto files = ListFilesWithExtension(ProfileFolder(), "dat");
  if (!files) {
    ccFatalError(ChooserText("Failed Read Directory") + ProfileFolder() + "'");
    return 0;
  }
  // The framework's rule: every ".dat" file, an empty name (".dat") included.
  ListBox->Strings = std::move(*files);
  return 0;
}

int TPlayerManager::HighlightCurrentPlayer() {
  // Cleared first, so a current player without a row leaves nothing highlighted.
  ListBox->ClearIndex();
  if (CurrentProfile) HighlightName(CurrentProfile->Name);
  return 0;
}

void TPlayerManager::HighlightName(const std::string& name) {
  const auto& rows = ListBox->Strings;
  auto it = std::find(rows.begin(), rows.end(), name);
  if (it != rows.end()) ListBox->SetIndex(static_cast<int>(it - rows.begin()));
}

// An empty string can mean no selection or a row with an empty name; AcceptOn therefore tests
// Index.
std::string TPlayerManager::Highlighted() const { return ListBox->Index == -1 ? std::string() : ListBox->Value; }

// ---- Per tick ----

void TPlayerManager::RefreshButtons() {
  if (!Menu) return;
  // Lets the buttons catch up without sound and then drops the click, so that the click that
  // closed a dialog does not also press a button beneath it.
  Menu->ManageNoSound(0, 0);
  Menu->ClearMouseClick();
  Menu->ClickedName.clear();
}

// Gives 1 while the message still waits, which ends the tick in Manage. Without a message, or once
// it has just been closed, it gives 0 and the tick goes on.
int TPlayerManager::ManageMessage() {
  if (!DialogOK) return 0;
  if (DialogOK->Manage() == 0) {
    if (Menu) Menu->ManageFixedGlowOnly();
    return 1;
  }
  DialogOK->Kill();
  DialogOK.reset();
  RefreshButtons();
  return 0;
}

// Reads the open prompt, so it must run before EnterName is reset. With UpperFirstChar at 1,
// "anna" becomes "Anna".
std::string TPlayerManager::AcceptedName() const {
  std::string name = EnterName ? EnterName->TextInput->Text : std::string();
  if (UpperFirstChar == 1 && !name.empty()) name = ccUpper(name.substr(0, 1)) + name.substr(1);
  return name;
}

// Serves the message, then the question, then the prompt. One still waiting for its answer ends
// the tick; once it is answered, the same tick carries on towards the list.
int TPlayerManager::Manage() {
  if (ManageMessage()) return 0;
  if (DialogYesNo) {
    const int answer = DialogYesNo->Manage();
    if (answer == 0) {
      if (Menu) Menu->ManageFixedGlowOnly();
      return 0;
    }
    DialogYesNo->Kill();
    DialogYesNo.reset();
    RefreshButtons();
    // The list is not managed while the question is open, so the highlighted row is still the one
    // asked about.
    if (answer == 1) DeleteProfile();
  }
  if (EnterName) {
    const int answer = EnterName->Manage();
    if (answer == 0) return 0;
    bool created = false;
    if (answer == 1 && CreateProfileFunc) {
      TResult<int> made = CreateProfileFunc(AcceptedName());
      created = made.has_value();
      FillList();
      // Highlights the current profile, not the typed name, so the automatic accept below takes
      // the new player only if CreateProfileFunc made it current.
      HighlightCurrentPlayer();
      if (!made) ShowMessage(made.error());
    }
    EnterName->Kill();
    EnterName.reset();
    RefreshButtons();
    if (created && AutoAcceptAfterCreate == 1) return OKClick();
  }

  if (TDialog::Manage() == 0) return 0;
  ListBox->Manage();
  // When OKClick refuses, for instance with nothing highlighted, the result is 0: the chooser
  // stays open and the rest of the tick is skipped.
  if (int result = 0; ChooseOrLeave(*this, ListBox->GetDoubleClicked() != -1, "OK", result)) return result;
  if (Menu && Menu->Clicked("Create") && CreateProfile() == 0) return 0;
  const bool deleteClicked = Menu && Menu->Clicked("Delete");
  if (deleteClicked || UiHost().KeyHit(kDelete)) DeleteProfileCheck();
  return 0;
}

// With ErrorDialogFunc the message becomes a child dialog that ManageMessage serves in later
// ticks. Otherwise ccDialogOK shows it here, with polled input switched on just for that call.
void TPlayerManager::ShowMessage(const std::string& message) {
  if (ErrorDialogFunc) {
    DialogOK = ErrorDialogFunc(message);
    if (DialogOK) DialogOK->ReenableEscapeKey = 0;
    return;
  }
  ccEnablePolledInput();
  ccDialogOK(message, 400, 100);
  ccDisablePolledInput();
}

// Gives 1 only when the prompt has opened; the player is made later, when Manage sees the prompt
// accepted. With Limit 5, a fifth row already refuses another.
int TPlayerManager::CreateProfile() {
  if (Limit > 0 && Names() >= Limit) {
    ShowMessage(MessageCannotCreate);
    return 0;
  }
  if (!EnterNamePromptFunc) return 0;
  EnterName = EnterNamePromptFunc(1);
  if (!EnterName) return 0;
  EnterName->TextInput->UppercaseFirstCharAsTyped = UpperFirstChar;
  EnterName->TextInput->BannedChars = std::string(FileNameUnsafeChars) + ExtraBannedChars;
  if (EnterName->Menu) EnterName->Menu->ManageNoSound(0, 0);
  EnterName->Start();
  EnterName->ReenableEscapeKey = 0;
  return 1;
}

// Asks only; the deletion waits for a yes in Manage. The last row is refused, so deleting cannot
// empty the list.
int TPlayerManager::DeleteProfileCheck() {
  if (ListBox->Index == -1) return 0;
  if (Names() == 1) {
    ShowMessage(MessageCannotDelete);
    return 0;
  }
  if (!DialogYesNoFunc) return 0;
  DialogYesNo = DialogYesNoFunc(MessageConfirmDelete);
  if (DialogYesNo) DialogYesNo->ReenableEscapeKey = 0;
  return 0;
}

int TPlayerManager::DeleteProfile() {
  const std::string name = Highlighted();
  // Called while the player's file still exists.
  if (DeleteProfileUserFunction) DeleteProfileUserFunction(name);
  // The path helper gives no path for a name that is no player (the empty
  // row of a ".dat" file): such a row is never deleted.
  DeleteRegularFile(PlayerFilePath(ProfileFolder(), name, ".dat"));
  // Keeps the highlight near the deleted row: deleting row 2 of rows 0 to 2 leaves two names, and
  // min(2, 1) selects row 1. Deleting row 0 selects the new row 0.
  const int row = ListBox->Index;
  ListBox->ClearIndex();
  FillList();
  ListBox->SetIndex(std::min(row, Names() - 1));
  return 0;
}

// Sets the name in the game and the profile before loading. A failed load leaves those names in
// place and IniUpdate still runs; the error goes to the caller. Without a profile it counts as
// success.
TResult<int> TPlayerManager::MakeCurrent(TProfile* profile, const std::string& name) {
  if (Game) Game->ProfileName = name;
  TResult<int> loaded = 0;
  if (profile) {
    profile->Name = name;
    // The empty name is no player: no file ".dat" is made for it.
    if (!name.empty()) loaded = profile->Load();
  }
  if (Game) Game->IniUpdate(1);
  return loaded;
}

int TPlayerManager::AcceptOn(TProfile* profile) {
  if (ListBox->Index == -1) return 0;
  TResult<int> loaded = MakeCurrent(profile, Highlighted());
  if (!loaded) {
    // The player's file could not be made: say so and stay open.
    ShowMessage(loaded.error());
    return 0;
  }
  Close(1);
  return 1;
}

// Leaving keeps the current player while its row exists. If that row was deleted and "Ben" and
// "Cy" remain, Ben becomes current; with no rows the name becomes empty and nothing is loaded.
int TPlayerManager::CancelOn(TProfile* profile) {
  if (profile) {
    const auto& rows = ListBox->Strings;
    if (std::find(rows.begin(), rows.end(), profile->Name) == rows.end())
      (void)MakeCurrent(profile, rows.empty() ? std::string() : rows.front());
  }
  Close(1);
  return 0;
}

int TPlayerManager::OKClick() { return AcceptOn(CurrentProfile); }

int TPlayerManager::CancelClick() { return CancelOn(CurrentProfile); }

// ChooseOrLeave calls this for a double click and Esc, which press no button of their own.
int TPlayerManager::ClickSound() {
  if (auto ok = Menu ? Menu->FindButton("OK") : nullptr) ok->PlayClick();
  return 0;
}

// ---- Drawing and the end ----

int TPlayerManager::Draw() {
  // DrawDisabled holds back the chooser itself, but dialogs on top of it are still drawn.
  if (DrawDisabled == 0) {
    if (Active == 1 && DimWhenActive == 1) ccDimScreen(0.5f);
    const int menuShow = MenuShow;
    // Switched off around the base drawing because the buttons are drawn below, after the list and
    // the front frame, which could otherwise cover them. It is restored before the early return.
    MenuShow = 0;
    const int drawn = TDialog::Draw();
    MenuShow = menuShow;
    if (drawn == 0) return 0;
    ListBox->Draw();
    DrawImageAt(FrontFrame, FrontFrameX, FrontFrameY);
    DrawImageAt(Header, HeaderX, HeaderY);
    if (Menu) Menu->Draw(OffsetX, OffsetY);
    // Either flag dims behind the name prompt, while the message and the question heed only
    // DimWhenShowingDialogs.
    if ((DimWhenShowingDialogs != 0 || DimWhenShowingEnterNamePrompt != 0) && EnterName && EnterName->Active == 1)
      ccDimScreen(0.5f);
    if (DimWhenShowingDialogs != 0 &&
        ((DialogOK && DialogOK->Active == 1) || (DialogYesNo && DialogYesNo->Active == 1)))
      ccDimScreen(0.5f);
  }
  if (EnterName) EnterName->Draw();
  if (DialogOK) DialogOK->Draw();
  if (DialogYesNo) DialogYesNo->Draw();
  return 1;
}

int TPlayerManager::Kill() {
  TDialog::Kill();
  // The list box is null until Build has run.
  if (ListBox) ListBox->Kill();
  FrontFrame.reset();
  Header.reset();
  return 0;
}
