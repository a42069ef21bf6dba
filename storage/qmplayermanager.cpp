/*
 * Fits the player chooser to the game's player files and dialogs. qmMakePlayerManager builds the
 * chooser and hands it to qmSetupPlayerManager, which sets the texts, the fonts and the functions
 * that make sub-dialogs and players. Manage serves an open sub-dialog first and goes on to the
 * base class once none is waiting for an answer. The list is read anew from the profile folder
 * after a deletion or creation, with currentProfile deciding the highlight.
 */
#include "storage/qmplayermanager.h"

#include "common/color.h"
#include "common/errors.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/player_names.h"
#include "graphics/shadow.h"
#include "platform/gfx/image.h"
#include "storage/filelisting.h"
#include "storage/profiles.h"
#include "ui/gamefonts.h"
#include "ui/listbox.h"
#include "ui/textinput.h"

namespace {
std::string ProfileFolder() { return Game ? Game->ProfilePath : std::string(); }

void RestartLogicClock() {
  if (Game) Game->FixedRateLogic.Init();
}
}  // namespace

std::unique_ptr<QMPlayerManager> QMPlayerManager::Create(const std::string& caption,
                                                         std::shared_ptr<TImage> background, int width, int x, int y,
                                                         int limit, const std::string& /*buttonImage*/) {
  auto m = std::make_unique<QMPlayerManager>();
  m->Build(caption, std::move(background), width, x, y, limit, "");
  return m;
}

int QMPlayerManager::FillList() {
  ListBox->Strings = ListPlayerNames(ProfileFolder());
  // The old index belongs to the old list, so it is cleared before the current player is looked
  // up; with no currentProfile nothing is highlighted.
  ListBox->ClearIndex();
  if (currentProfile) HighlightName(currentProfile->Name);
  return 0;
}

int QMPlayerManager::OKClick() { return AcceptOn(currentProfile.get()); }

int QMPlayerManager::CancelClick() { return CancelOn(currentProfile.get()); }

int QMPlayerManager::Manage() {
  if (ManageMessage()) return 0;
  if (DialogYesNo) {
    const int answer = DialogYesNo->Manage();
    if (answer == 0) return 0;
    DialogYesNo->Kill();
    DialogYesNo.reset();
    RefreshButtons();
    if (answer == 1) {
      // Only a listed (valid) name has a path: nothing else is deleted.
      DeleteRegularFile(PlayerFilePath(ProfileFolder(), Highlighted(), ".dat"));
      // The hook runs while the row is still selected: the one set in qmSetupPlayerManager takes
      // the name from ListBox->Value, which ClearIndex empties. Clearing first would leave the
      // player's records behind.
      if (CustomDeleteFunction) CustomDeleteFunction(*this);
      ListBox->ClearIndex();
      FillList();
    }
  }
  if (EnterName) {
    const int answer = EnterName->Manage();
    if (answer == 0) return 0;
    if (answer == 1 && CreateProfileFunc) {
      // AcceptedName reads the prompt, so this comes before the prompt is released. A successful
      // CreateProfile has already made the new player current when FillList runs, so the new name
      // gets the highlight.
      TResult<int> made = CreateProfileFunc(AcceptedName());
      FillList();
      if (!made) ShowMessage(made.error());
    }
    EnterName->Kill();
    EnterName.reset();
    RefreshButtons();
  }
  return TPlayerManager::Manage();
}

std::unique_ptr<TDialogTextInput> EnterNamePrompt(int withCancel) {
  const std::string folder = Game ? Game->ImagePath : std::string();
  auto prompt = qmMakeNamePrompt(withCancel, ChooserText("Enter Name"), MaxPlayerNameLength,
                                 std::shared_ptr<TImage>(ccLoadBitmap(folder + "entername.png", -1)), 0, 90,
                                 FileNameUnsafeChars);
  prompt->ErrorCheckFunc = CheckPlayerName;
  prompt->ErrorDialogFunc = qmErrorDialog;
  return prompt;
}

std::unique_ptr<QMPlayerManager> qmMakePlayerManager() {
  const std::string folder = Game ? Game->ImagePath : std::string();
  auto m = QMPlayerManager::Create(ChooserText("Choose Player"),
                                   std::shared_ptr<TImage>(ccLoadBitmap(folder + "manager.png", -1)), 0, 0, 0, 7, "");
  qmSetupPlayerManager(*m);
  return m;
}

void qmSetupPlayerManager(QMPlayerManager& manager) {
  QMPlayerManager* m = &manager;
  m->MessageCannotCreate = ChooserText("Player No More");
  m->MessageCannotDelete = ChooserText("Player One Player");
  m->MessageConfirmDelete = ChooserText("Player Delete Player");
  m->CustomDeleteFunction = [](QMPlayerManager& manager) {
    (void)CustomDeleteProfile(manager.ListBox->Value);
    return 0;
  };
  m->Shadow = TShadow::Create(3, 3, 0.4f);
  m->SetupCaption(FontCalibri25, TColor::Create(255, 255, 255, 1.0f), TShadow::Create(3, 3, 0.4f), nullptr);
  m->ListBox->SetupFont(FontCalibri20, TColor::Create(255, 255, 255, 1.0f), TShadow::Create(3, 3, 0.4f), nullptr,
                        nullptr);
  m->ListBox->SetupBox(TColor::Create(100, 100, 100, 0.5f));
  m->ListBox->Centred = 1;
  m->ListBox->HighlightCol = TColor::Create(0, 0, 150, 0.2f);
  m->ListBox->HighlightUnder = 1;
  m->ErrorDialogFunc = qmErrorDialog;
  m->DialogYesNoFunc = qmMakeDialogYesNo;
  m->EnterNamePromptFunc = EnterNamePrompt;
  // This is the function from storage/profiles.h, not the chooser's method of the same name, which
  // opens the name prompt.
  m->CreateProfileFunc = CreateProfile;
  m->DrawHighlight = 0;
  // Start comes after the look and the functions are set, and the clock is restarted last, once
  // the set-up work is done.
  m->Start();
  RestartLogicClock();
}
