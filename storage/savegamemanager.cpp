/*
 * Lists the files of one folder and extension and hands back the name chosen; it can delete files
 * but loads none. Build makes the list box, the button row and the list; Start then does the
 * layout and adds the arrows, so fonts and caption are set between the two, as
 * qmSetupSaveGameManager does. Each tick Manage serves an open message or question first, then the
 * buttons and the scrolling. ListBox carries the shared state: Index and Value for the selection,
 * StartList and EndList for the rows in view.
 */
#include "storage/savegamemanager.h"

#include "common/ccimages.h"
#include "common/color.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/player_names.h"
#include "graphics/gameimage.h"
#include "graphics/gfxmath.h"
#include "graphics/imagebank.h"
#include "graphics/shadow.h"
#include "platform/gfx/image.h"
#include "storage/chooser_steps.h"
#include "storage/filelisting.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/label.h"
#include "ui/menu.h"

// The directory must end in its separator, as nothing but the dot is added: "saves/", "one" and
// "ksave" give "saves/one.ksave". Callers have to treat "" as no file.
std::string SaveGameFilePath(const std::string& directory, const std::string& name, const std::string& extension) {
  if (!IsSafeFileNamePart(name)) return std::string();
  return directory + name + "." + extension;
}

TSaveGameManager::TSaveGameManager() = default;
TSaveGameManager::~TSaveGameManager() = default;

std::unique_ptr<TSaveGameManager> TSaveGameManager::Create(const std::string& caption,
                                                           std::shared_ptr<TImage> background, int width, int x,
                                                           int y, const std::string& extension,
                                                           const std::string& directory,
                                                           const std::string& deleteMessage) {
  auto m = std::make_unique<TSaveGameManager>();
  m->Build(caption, std::move(background), width, x, y, extension, directory, deleteMessage);
  return m;
}

void TSaveGameManager::Build(const std::string& caption, std::shared_ptr<TImage> background, int width, int nx,
                             int ny, const std::string& extension, const std::string& directory,
                             const std::string& deleteMessage) {
  Directory = directory;
  Init(caption, std::move(background), width, 0, 0, 0);
  ListBox = QMListBox::Create(10, 5, 0, 1, 500);
  MenuCreate(ButtonGap);
  Extension = extension;
  // FillList reads Directory and Extension and writes into ListBox, so all three are set before it
  // runs.
  FillList();
  DeleteMessage = deleteMessage;
  x = nx;
  y = ny;
}

// ---- Layout ----

int TSaveGameManager::Start() {
  TDialog::Start();
  BoxSize();
  MenuArrowCreate();
  // The view is cut to the names there are: three names give an EndList of 2 at most, and an empty
  // folder gives -1, so a loop from row 0 to EndList makes no turn.
  if (Names() - 1 < ListBox->EndList) ListBox->EndList = Names() - 1;
  if (TestReportEnabled()) {
    const std::string caption = Caption ? Caption->Text : "";
    for (int p = ListBox->StartList; p <= ListBox->EndList; ++p)
      TestReportRect("row", caption, ListBox->Strings[static_cast<size_t>(p)], ListBox->Box->X,
                     ListBox->Box->Y + static_cast<float>((p - ListBox->StartList) * ListBox->LineHeight),
                     gfx::TruncInt(ListBox->Box->W), ListBox->LineHeight);
  }
  return 0;
}

int TSaveGameManager::CalcSize() { return TDialog::CalcSize(); }

int TSaveGameManager::MenuCreate(int gap) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->SetShadow(1, 3.0f, 3.0f, 0.4f);
  for (const char* name : {"Cancel", "Delete", "Load"}) Menu->AddQuick(name, "");
  Menu->MakeRow(gap);
  if (auto load = Menu->FindButton("Load")) load->OKButton = 1;
  return MenuPosition();
}

int TSaveGameManager::MenuPosition() {
  CalcAll();
  if (!Menu) return 0;
  Menu->SetX(static_cast<float>(x + (w - Menu->CalcWidth()) / 2));
  Menu->SetY(static_cast<float>(y + h - Menu->CalcHeight() - Border));
  Menu->ManageNoSound(0, 0);
  return 0;
}

int TSaveGameManager::BoxSize() {
  const float captionH = Caption->H;
  const float captionY = Caption->Y;
  const int menuH = MenuHeight();
  // The height is what the caption, the menu, two borders and two box borders leave. With h 400,
  // Border 10, a menu of 40, BoxBorderV 20 and a caption of 30 that is 400 - 20 - 40 - 40 - 30 =
  // 270.
  ListBox->SetCoords(static_cast<float>(x + BoxBorderH), static_cast<float>(y + Border) + captionH +
                                                             static_cast<float>(BoxBorderV),
                     static_cast<float>(w - 2 * BoxBorderH),
                     static_cast<float>(h - 2 * Border - menuH - 2 * BoxBorderV) - captionH);
  ListBox->CalcLineHeight();
  const float menuY = Menu ? Menu->y : static_cast<float>(y + h - Border);
  // Unless BoxY fixes the top, the box is centred between the caption's bottom and the menu's top.
  // A caption ending at 40, a menu at 340 and a box 200 high give 40 + (300 - 200) / 2 = 90.
  const int freeH = gfx::TruncInt(menuY - (captionY + captionH));
  if (BoxY != 0)
    ListBox->Box->Y = static_cast<float>(BoxY);
  else
    ListBox->Box->Y = captionY + captionH + (static_cast<float>(freeH) - ListBox->Box->H) / 2;
  return 0;
}

int TSaveGameManager::MenuArrowCreate() {
  const TBox& box = *ListBox->Box;
  auto arrow = [&](const char* name, bool above) {
    auto menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    auto button = menu->AddQuick(name, "");
    menu->SetY(above ? box.Y - static_cast<float>(button->h) : box.Y + box.H);
    // The first arrow made, "Up", replaces the -1 with a real column and stores it, so "Down" gets
    // the same left edge even if its picture has another width.
    if (NavButtonsXPosition == -1) NavButtonsXPosition = gfx::TruncInt(box.X + box.W - static_cast<float>(button->w));
    if (NavButtonsXPosition >= 0) menu->SetX(static_cast<float>(NavButtonsXPosition));
    return menu;
  };
  MenuArrowUp = arrow("Up", true);
  MenuArrowDown = arrow("Down", false);
  return 0;
}

// ---- The list ----

int TSaveGameManager::FillList() {
  ListBox->Strings.clear();
  auto files = ListFilesWithExtension(Directory, Extension);
  if (!files) {
    ccFatalError(ChooserText("Failed Read Directory") + Directory + "'");
    files.emplace();
  }
  // A name that could not have been saved under (empty, leading dot...) is
  // left out: no path is ever built from it.
  for (std::string& name : *files)
    if (IsSafeFileNamePart(name)) ListBox->Strings.push_back(std::move(name));
  // After a refill an old row number could point at another file, so the selection is dropped with
  // the old names.
  return ListBox->ClearIndex();
}

std::string TSaveGameManager::ChosenPath() const {
  if (!ListBox || ListBox->Index == -1) return std::string();
  return SaveGameFilePath(Directory, ListBox->Value, Extension);
}

// ---- Per tick ----

int TSaveGameManager::Manage() {
  // An open message holds the chooser: until it answers non-zero, nothing below runs. Once it is
  // closed, the same tick goes on.
  if (DialogOK) {
    if (DialogOK->Manage() == 0) return 0;
    DialogOK->Kill();
    DialogOK.reset();
    if (Menu) Menu->ManageNoSound(0, 0);
  }
  if (DialogYesNo) {
    const int answer = DialogYesNo->Manage();
    if (answer == 0) return 0;
    DialogYesNo->Kill();
    DialogYesNo.reset();
    if (Menu) Menu->ManageNoSound(0, 0);
    // Only 1 means yes; another non-zero answer closes the question and leaves the file.
    if (answer == 1) DeleteSelected();
  }
  if (TDialog::Manage() == 0) return 0;
  if (MenuArrowUp) MenuArrowUp->Manage(0, 0);
  if (MenuArrowDown) MenuArrowDown->Manage(0, 0);
  ListBox->Manage();
  if (int result = 0; ChooseOrLeave(*this, ListBox->DoubleClicked != -1, "Load", result)) return result;
  if (Menu && Menu->Clicked("Delete")) DeleteSaveGameCheck();
  if (MenuArrowUp && MenuArrowUp->Clicked("Up")) {
    // Both ends move by one together, so the number of rows in view stays the same.
    if (ListBox->StartList == 0) return 0;
    --ListBox->StartList;
    --ListBox->EndList;
  }
  if (MenuArrowDown && MenuArrowDown->Clicked("Down")) {
    // With ten names and rows 0 to 7 in view, "Down" works twice, to rows 2 to 9, and then 9 >= 9
    // stops it.
    if (ListBox->EndList >= Names() - 1) return 0;
    ++ListBox->StartList;
    ++ListBox->EndList;
  }
  return 0;
}

int TSaveGameManager::OKClick() {
  if (ListBox->Index == -1) return 0;
  Close(1);
  return 1;
}

int TSaveGameManager::CancelClick() {
  Close(-1);
  return 0;
}

int TSaveGameManager::ClickSound() {
  if (auto load = Menu ? Menu->FindButton("Load") : nullptr) load->PlayClick();
  return 0;
}

int TSaveGameManager::DeleteSaveGameCheck() {
  // Manage does not serve the list box while the question is open, so DeleteSelected later finds
  // the same selection the question was asked about.
  if (ListBox->Index == -1 || !DialogYesNoFunc) return 0;
  DialogYesNo = DialogYesNoFunc(DeleteMessage);
  if (DialogYesNo) DialogYesNo->ReenableEscapeKey = 0;
  return 0;
}

// ChosenPath needs the selection, so the file is deleted before ClearIndex. FillList then reads
// the folder again instead of dropping one row, and the view returns to the top.
void TSaveGameManager::DeleteSelected() {
  // A file that cannot be deleted stays, and so stays in the list.
  DeleteRegularFile(ChosenPath());
  ListBox->ClearIndex();
  FillList();
  ListBox->StartList = 0;
  ListBox->EndList = QMListBox::LastItemInList;
  // If LastItemInList were 7, nine names would keep 7, five names would give 4 and an empty list
  // -1.
  if (QMListBox::LastItemInList > Names() - 2) ListBox->EndList = Names() - 1;
  ListBox->Index = -1;
}

// ---- Drawing and the end ----

int TSaveGameManager::Draw() {
  // This darkens what lies behind the chooser. The second dimming comes after the chooser is drawn
  // and darkens it too, while the dialogs, drawn last, keep their full brightness.
  if (Active == 1 && DimWhenActive == 1) ccDimScreen(0.5f);
  if (TDialog::Draw() == 0) return 0;
  ListBox->Draw();
  if (MenuArrowUp) MenuArrowUp->Draw(0, 0);
  if (MenuArrowDown) MenuArrowDown->Draw(0, 0);
  if (DimWhenShowingDialogs != 0 || (DialogOK && DialogOK->Active == 1) ||
      (DialogYesNo && DialogYesNo->Active == 1))
    ccDimScreen(0.5f);
  if (DialogOK) DialogOK->Draw();
  if (DialogYesNo) DialogYesNo->Draw();
  return 1;
}

int TSaveGameManager::Kill() {
  TDialog::Kill();
  if (ListBox) ListBox->Kill();
  return 0;
}

// ---- The game's four choosers ----

std::unique_ptr<TSaveGameManager> qmMakeSaveGameManager(TSaveGameKind kind) {
  const char* caption = kind == TSaveGameKind::Layout ? "Choose Layout" : "Choose Savegame";
  const char* extension = kind == TSaveGameKind::Klondike   ? "ksave"
                          : kind == TSaveGameKind::Matching ? "msave"
                          : kind == TSaveGameKind::Tripeaks ? "tsave"
                                                            : "layout";
  const std::string folder = Game ? Game->ProfilePath : std::string();
  auto manager = TSaveGameManager::Create(ChooserText(caption), images.Find("manager")->image, 0, 0, 0, extension,
                                          folder, ChooserText("Delete File"));
  qmSetupSaveGameManager(*manager);
  return manager;
}

void qmSetupSaveGameManager(TSaveGameManager& chooser) {
  TSaveGameManager* manager = &chooser;
  manager->DrawHighlight = 0;
  manager->DimWhenActive = 1;
  manager->Shadow = TShadow::Create(3, 3, 0.4f);
  manager->SetupCaption(FontCalibri20, TColor::Create(255, 255, 255, 1.0f), TShadow::Create(1, 1, 0.6f), nullptr);
  manager->ListBox->SetupFont(FontCalibri20, TColor::Create(255, 255, 255, 1.0f), TShadow::Create(1, 1, 0.6f));
  manager->ListBox->SetupBox(TColor::Create(100, 100, 100, 0.5f));
  manager->ListBox->Centred = 1;
  manager->ListBox->HighlightCol = TColor::Create(255, 255, 255, 0.2f);
  manager->ListBox->HighlightUnder = 0;
  manager->ErrorDialogFunc = qmErrorDialog;
  manager->DialogYesNoFunc = qmMakeDialogYesNo;
  // Start comes last because BoxSize measures the caption and the line height, which depend on the
  // fonts given above.
  manager->Start();
  if (Game) Game->FixedRateLogic.Init();
}
