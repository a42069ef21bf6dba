/*
 * Lets the player choose a level of Matching or Tri Peaks, from the shipped layouts or their own,
 * or load a saved game. One class serves both games; the differences sit in the TLevelSelectGame
 * it is given. Start builds a single list through ShowLevelList, and Choice hands its selection to
 * the level functions. Logic gives input to one layer at a time: the error dialog, then the save
 * manager, then the generating overlay, and after these the menus and the list.
 */
#include "screens/levelselectscreen.h"

#include <filesystem>

#include "common/gameclock.h"
#include "common/testreport.h"
#include "common/textdraw.h"
#include "core/button_helpers.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "screens/levelthumbnails.h"
#include "screens/qmlevellist.h"
#include "storage/levelrecords.h"
#include "storage/savegamemanager.h"
#include "table/cardlist.h"
#include "table/gamegui.h"
#include "table/gamemode.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/generatescreen.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"

const TLevelSelectGame MatchingLevelSelect{"matching",           3,    "layouts/matching/", "ms", "mc",
                                           TSaveGameKind::Matching, "Matching Name", GenerateMatchingLevel};
const TLevelSelectGame TripeaksLevelSelect{"tripeaks",           4,    "layouts/tripeaks/", "ts", "tc",
                                           TSaveGameKind::Tripeaks, "Tripeaks Name", GenerateTripeaksLevel};

namespace {

std::string Text(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

// Each serves as button name, radio choice and value of CurrentLevelType, so the three can be
// compared directly.
constexpr const char* kStandard = "standardlevel";
constexpr const char* kCustom = "customlevel";

}  // namespace

TLevelSelectScreen::TLevelSelectScreen(const TLevelSelectGame& game) : game_(game) { name = game.ScreenName; }
TLevelSelectScreen::~TLevelSelectScreen() = default;

int TLevelSelectScreen::Load() {
  LoadBackground("playscreen");
  NamePlate = images.Find("nameplate")->image;
  HeaderLoad("selectlevel", static_cast<float>(ScreenWidth / 2), 45, 1);
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);
  MainMenu = MakeMenu(0, 0, 0);
  LevelTypeMenu = MakeMenu(0, 0, 0);
  Grow(*MainMenu->AddQuick("playsmall", "playsmall"));
  MainMenu->FindButton("playsmall")->OKButton = 1;
  Grow(*MainMenu->AddQuick("load", "load"));
  Grow(*MainMenu->AddQuick("backsmall", "back"));
  MainMenu->MakeRow(15);
  MainMenu->SetY(520);
  // Set before the radio buttons are added, as each is given the current choice.
  CurrentLevelType = kStandard;
  qmAddRadioButton(*LevelTypeMenu, kStandard, CurrentLevelType, 0);
  qmAddRadioButton(*LevelTypeMenu, kCustom, CurrentLevelType, 0);
  Grow(*LevelTypeMenu->FindButton(kStandard));
  Grow(*LevelTypeMenu->FindButton(kCustom));
  LevelTypeMenu->MakeRow(50);
  LevelTypeMenu->SetY(85);
  PointerSparklesOn();
  Game->FadeMusic = 0;
  plat::SeedRnd(plat::ClockSeed());
  if (GenerateScreen) GenerateScreen->Load();
  ErrorDialog.reset();
  return 0;
}

int TLevelSelectScreen::Start() {
  TMenuScreen::Start();
  Game->Mouse.On();
  Game->FixedRateLogic.Init();
  Game->IgnoreEscapeKey = 0;
  // The list is built afresh on every visit, of the kind GamePlay holds at that moment.
  if (GamePlay.IsCustomLevel == 0) {
    CurrentLevelType = kStandard;
    ShowStandardLevelList();
  } else {
    CurrentLevelType = kCustom;
    ShowCustomLevelList();
  }
  qmReloadRadioButtons(*LevelTypeMenu, CurrentLevelType, 0);
  return 0;
}

void TLevelSelectScreen::ShowStandardLevelList() { ShowLevelList(false); }
void TLevelSelectScreen::ShowCustomLevelList() { ShowLevelList(true); }

// Replaces whatever list is shown with one of the asked kind. Both pointers are emptied first, so
// at most one is set afterwards; Choice and StartLevel tell a player's layouts from shipped ones
// by whether CustomLevelList is set.
void TLevelSelectScreen::ShowLevelList(bool custom) {
  StandardLevelList.reset();
  CustomLevelList.reset();
  const std::string profile = Game->ProfilePath;
  // The marks come from the record a win writes: a name that is no valid
  // player's has none, and none is read or made for it.
  const std::string suffix = custom ? game_.CustomRecord : game_.StandardRecord;
  const std::string record =
      CompletionRecordBase(Game->ProfileName, suffix).empty() ? std::string() : Game->ProfileName + suffix;
  auto list = QMLevelList::Create(custom ? profile : Game->DataPrefix + game_.LevelFolder, "layout", "",
                                  Text("Cards Field"), Text("No Levels"), custom ? 0 : 1, 7, 11, record, profile, 0,
                                  0, 1, 190);
  // A shipped layout that cannot be read is damaged data and ends the game;
  // a player's layout that cannot be opened only gets a placeholder.
  list->CreateLevelImageFunction =
      custom ? MatchingTripeaksCreateCustomLevelImage : MatchingTripeaksCreateLevelImage;
  list->ShippedLevels = !custom;
  list->Init();
  // The list gets the bare name, without folder or extension: a path ending in "layout12.txt"
  // selects "layout12".
  list->CurrentLevel = std::filesystem::path(GamePlay.CurrentLevel).stem().string();
  list->CreateImages(1);
  (custom ? CustomLevelList : StandardLevelList) = std::move(list);
  // Forgotten so that a rebuilt list is reported even with the same level and page.
  reported_.clear();
  ReportSelection();
}

QMLevelList* TLevelSelectScreen::ShownList() const {
  return StandardLevelList ? StandardLevelList.get() : CustomLevelList.get();
}

// Nothing is chosen when there is no list or it holds no levels; the caller then gets an empty
// optional rather than a blank choice.
std::optional<TLevelChoice> TLevelSelectScreen::Choice() const {
  const QMLevelList* list = ShownList();
  if (!list || list->LevelList.empty()) return std::nullopt;
  TLevelChoice choice;
  choice.FolderPath = list->FolderPath;
  choice.FilePrefix = list->FilePrefix;
  choice.CurrentLevel = list->CurrentLevel;
  choice.CurrentPagePosition = std::max(list->CurrentPagePosition, 0);
  choice.CurrentLevelID = list->CurrentLevelID;
  choice.IsCustom = CustomLevelList ? 1 : 0;
  return choice;
}

// Reached from the play button and from the list's own StartLevel flag. A level that can start
// goes to the generator; one that cannot leaves the chooser open, with a dialog when it is a
// player's own layout that fails to read.
void TLevelSelectScreen::StartLevel() {
  if (Game->GameFade.Active) return;
  const QMLevelList* list = ShownList();
  if (!list) return;
  if (!list->CanStartLevel()) {
    // A player's layout that does not open says why, as a bad save does;
    // the chooser stays where it is.
    if (CustomLevelList && !list->CurrentLevel.empty() && list->GetIndexOfLevelList(list->CurrentLevel) >= 0) {
      TCardList probe;
      // Read here just for its error text; the cards in probe are thrown away.
      if (const TResult<> read = probe.ReadCards(list->CurrentLevelPath(), 0, 0, TLayoutOrigin::Player); !read)
        LevelFailed(read.error());
    }
    return;
  }
  GenerateScreen = StartGenerating(game_.Generator);
}

// Called by StartLevel and, through LevelLinks.ChosenLevelFailed, by the level functions. From the
// next Logic on, the dialog takes the input until it is closed.
void TLevelSelectScreen::LevelFailed(const std::string& message) {
  if (GenerateScreen) GenerateScreen->Load();
  Game->Mouse.On();
  ErrorDialog = qmMakeDialogOK(message);
}

void TLevelSelectScreen::ShowSaveGameManager() { SaveGameManager = qmMakeSaveGameManager(game_.SaveKind); }

// A result of 0 keeps the manager open, 1 loads the chosen save, and another value just closes it.
// It closes after a failed load too, leaving the error dialog in its place.
void TLevelSelectScreen::ManageSaveGameManager() {
  const int result = SaveGameManager->Manage();
  if (result == 1) {
    const std::string path = SaveGameManager->ChosenPath();
    qmTimeStartClock();
    // Init comes before LoadGame, which is called on the mode object GamePlay holds afterwards.
    GamePlay.Init(game_.Mode, plat::Rand(1, 6));
    if (GameGUI) GameGUI->Start(0);
    TGameMode* mode = GamePlay.GameMode.get();
    if (mode && !path.empty() && mode->LoadGame(path) == 1) {
      LeaveTo(GameScreen.get());
    } else {
      ErrorDialog = qmMakeDialogOK(mode ? mode->LastFileMessage() : std::string());
    }
  }
  if (result != 0) {
    SaveGameManager->Kill();
    SaveGameManager.reset();
  }
}

// Logic calls this on every tick the list is managed, so a line is written only when the level or
// the page differs from the last one reported.
void TLevelSelectScreen::ReportSelection() {
  if (!TestReportEnabled()) return;
  const QMLevelList* list = ShownList();
  if (!list) return;
  const std::string now = list->CurrentLevel + "\t" + std::to_string(std::max(list->CurrentPagePosition, 0));
  if (now == reported_) return;
  reported_ = now;
  TestReport({"level", name, list->CurrentLevel, std::to_string(std::max(list->CurrentPagePosition, 0))});
}

int TLevelSelectScreen::Logic() {
  Header->ManageGlow();
  if (ErrorDialog) {
    if (ErrorDialog->Manage() != 0) {
      ErrorDialog->Kill();
      ErrorDialog.reset();
      // Updates the buttons without sound; the return below leaves this tick's clicks unread.
      MainMenu->ManageNoSound(0, 0);
    }
    return 0;
  }
  if (SaveGameManager) {
    ManageSaveGameManager();
    // The call above may have closed the manager, so the pointer is tested again.
    if (SaveGameManager && SaveGameManager->Active) return 0;
    if (ErrorDialog) return 0;
  }
  if (GenerateScreen) {
    GenerateScreen->Logic();
    if (GenerateScreen->Active) return 0;
  }
  MainMenu->Manage(0, 0);
  LevelTypeMenu->Manage(0, 0);
  if (MainMenu->Clicked("playsmall")) StartLevel();
  if (MainMenu->Clicked("load")) ShowSaveGameManager();
  if (MainMenu->Clicked("back")) LeaveTo(PlayScreen.get());
  for (const char* type : {kStandard, kCustom}) {
    if (!LevelTypeMenu->Clicked(type)) continue;
    CurrentLevelType = type;
    qmReloadRadioButtons(*LevelTypeMenu, CurrentLevelType, 0);
    ShowLevelList(CurrentLevelType == kCustom);
  }
  // Play may have put the overlay up: the list waits for the next tick.
  if (GenerateScreen && GenerateScreen->Active) return 0;
  // The pointers are fetched only here, because a change of type above destroys the old list.
  for (QMLevelList* list : {StandardLevelList.get(), CustomLevelList.get()}) {
    if (!list) continue;
    list->Manage();
    ReportSelection();
    if (list->StartLevel) StartLevel();
  }
  return 0;
}

int TLevelSelectScreen::Draw() {
  DrawBackground(x, y);
  // The plate under the game's name lies on the background's frame, its
  // top-left corner on the background's.
  if (NamePlate) plat::DrawImage(*NamePlate, x + NamePlate->HandleX(), y + NamePlate->HandleY());
  Header->Draw();
  MainMenu->Draw(0, 0);
  LevelTypeMenu->Draw(0, 0);
  if (StandardLevelList) StandardLevelList->Draw();
  if (CustomLevelList) CustomLevelList->Draw();
  if (SaveGameManager) SaveGameManager->Draw();
  if (GenerateScreen) GenerateScreen->Draw();
  // Drawn above the manager and the overlay, as it is the one Logic serves first.
  if (ErrorDialog) ErrorDialog->Draw();
  // The game's name comes last, over everything and never dimmed: it stays
  // readable under the chooser, the overlay and the dialog, on the plate
  // drawn over the background's corner for it.
  ccShadowTextSet(1, 1, 0.6f);
  plat::SetImageFont(FontCalibri20.get());
  ccDrawText(Text(game_.ModeNameKey), 10, 10, 1, 1);
  return 0;
}

int TLevelSelectScreen::SetEscDestination() {
  Game->DestinationTScreen = PlayScreen.get();
  return 0;
}
