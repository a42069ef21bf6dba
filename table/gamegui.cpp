#include "table/gamegui.h"

#include <filesystem>

#include "audio/gamesound.h"
#include "common/errors.h"
#include "common/gameclock.h"
#include "common/textdraw.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/victoryparticles.h"
#include "core/player_names.h"
#include "storage/levelrecords.h"
#include "storage/savegamemanager.h"
#include "storage/solitairehighscorelist.h"
#include "table/tabletext.h"
#include "table/gamemenu.h"
#include "table/gamemodeeditor.h"
#include "table/generatescreen.h"
#include "table/levelstart.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/tablelinks.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"
#include "ui/textinput.h"

std::unique_ptr<TGameGUI> GameGUI;
TTableLinks TableLinks;

namespace {

constexpr int kHintKey = 72;  // H

bool MenuShown() { return GameMenu && GameMenu->Active; }

TGameModeEditor* Editor() {
  return states.stateCustomMode ? dynamic_cast<TGameModeEditor*>(GamePlay.GameMode.get()) : nullptr;
}

// Leaves the in-game screen for the screen the game came from.
void LeaveGame() {
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 1, 0, nullptr);
  const int type = GamePlay.GameMode ? GamePlay.GameMode->GameType : 0;
  Game->DestinationTScreen = type == 3   ? TableLinks.MatchingPlayScreen
                             : type == 4 ? TableLinks.TripeaksPlayScreen
                                         : TableLinks.PlayScreen;
}

std::string PlayerName() {
  if (TableLinks.CurrentPlayerName) return TableLinks.CurrentPlayerName();
  return Game->ProfileName;
}

// The mouse cleared so that the click that closed a dialog does not reach the table.
void FlushMouseClicks() {
  FlushMouse();
  qmouse.UpdateMouseClicks();
}

enum class TClose { OnAnswer, OnYesOnly, KillOnAnswer };

// Runs one open dialog for a tick: input stays blocked while it is open.
// Once it answers, `onYes` runs for a 1, the dialog closes (killed first when
// asked), input is free again unless a deal runs, and `closing` runs.
template <class Dialog, class OnYes, class Closing>
void RunDialog(std::unique_ptr<Dialog>& dialog, OnYes onYes, Closing closing, TClose how = TClose::OnAnswer) {
  if (!dialog) return;
  states.disableButtons = 1;
  const int result = dialog->Manage();
  if (result == 0 || (how == TClose::OnYesOnly && result != 1)) return;
  if (result == 1) onYes();
  if (how == TClose::KillOnAnswer && dialog) dialog->Kill();
  dialog.reset();
  // A deal the answer started (a restart, a load) keeps the table blocked
  // until it ends.
  states.disableButtons = states.stateBuildingLevel;
  Game->IgnoreEscapeKey = 1;
  closing();
}

}  // namespace

TGameGUI::TGameGUI() = default;
TGameGUI::~TGameGUI() = default;

int TGameGUI::Load() {
  RestartInput.reset();
  QuitInput.reset();
  ShuffleInput.reset();
  OKInput.reset();
  SaveGameNameInput.reset();
  SaveGameManager.reset();
  ResetInput.reset();
  LastFileName.clear();
  endLevelMenu = std::make_unique<QMEndLevelMenu>();
  return 0;
}

int TGameGUI::Start(int isKlondike) {
  MainMenu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 6);
  if (isKlondike) {
    for (const char* name : {"undo", "hint", "menu"}) MainMenu->AddQuick(name, name);
    MainMenu->SetY(510);
    MainMenu->SetX(19);
  } else {
    for (const char* name : {"menu", "hint", "undo"}) MainMenu->AddQuick(name, name);
    MainMenu->SetY(18);
    MainMenu->SetX(710);
  }
  CustomMenu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 6);
  for (const char* name : {"savecustom", "loadcustom", "reset"}) CustomMenu->AddQuick(name, name);
  CustomMenu->AddQuick("backtomenu2", "backtomenu");
  CustomMenu->MakeRow(20);
  CustomMenu->SetY(565);
  CustomMenu->CentreHoriz();
  MainMenu->Report("ingame");
  CustomMenu->Report("ingame");
  return 0;
}

bool TGameGUI::ModeBusy() { return GamePlay.GameMode && GamePlay.GameMode->IsBusy(); }

void TGameGUI::CloseFinishedGame() {
  TGameMode& mode = *GamePlay.GameMode;
  states.StartFinished();
  VictoryParticles = std::make_unique<TParticleList>();
  if (const auto applause = sounds.Find("applause"); applause && applause->sound) Game->SoundPlay(applause->sound);
  qmTimeStopClock();

  const int type = mode.GameType;
  std::string recordError;
  if (type == 3 || type == 4) {
    std::string code = type == 3 ? "m" : "t";
    code += GamePlay.IsCustomLevel ? "c" : "s";
    // No record for a name that is no valid player (the base is then empty).
    if (const std::string base = CompletionRecordBase(Game->ProfileName, code); !base.empty()) {
      if (TableLinks.AddLevelAsCompleted) {
        TableLinks.AddLevelAsCompleted(base, GamePlay.CurrentLevel, "1");
      } else if (const TResult<> marked = qmAddLevelAsCompleted(base, GamePlay.CurrentLevel, "1"); !marked) {
        recordError = marked.error();
      }
    }
  }

  if (TSolitaireHighScoreList* table = mode.GetHighscoreList()) {
    const int place = table->GetPosition(GamePlay.Score);
    if (place != 0) {
      table->Insert(PlayerName(), GamePlay.Score);
      // A table whose file could not be read keeps the place in memory only:
      // the file is left as it is, and the log says so.
      const TResult<> saved = table->Save();
      if (!saved && saved.failure().Code == TSolitaireHighScoreList::kTableNotSaved) qmLogToFile(saved.error());
      else if (!saved && recordError.empty()) recordError = saved.error();
      OKInput = qmMakeLongDialogOK(TableText("Highscore Place") + std::to_string(place) + "!");
    }
  }
  // A record that could not be written is said, unless the place message is up.
  if (!recordError.empty() && !OKInput) OKInput = qmMakeLongDialogOK(recordError);
  states.disableButtons = 0;
  endLevelMenu->Init(-1, -1);
}

int TGameGUI::Logic() {
  if (states.stateFinished == 0 && states.stateCustomMode == 0 && GamePlay.GameMode &&
      GamePlay.GameMode->IsGameFinished() != 0 && GamePlay.ScoreAdder == 0)
    CloseFinishedGame();

  if (states.disableButtons == 0) {
    if (states.stateCustomMode) {
      if (CustomMenu) CustomMenu->Manage(0, 0);
    } else if (!MenuShown() && MainMenu) {
      MainMenu->Manage(0, 0);
    }
  }
  CheckInputDialogs();
  CheckButtonClicks();
  CheckEndGameMenu();
  return 0;
}

int TGameGUI::CheckEndGameMenu() {
  if (!states.stateFinished || states.disableButtons || MenuShown() || !endLevelMenu) return 0;
  const int showNext = GamePlay.IsCustomLevel == 0 ? 1 : 0;
  endLevelMenu->Logic(showNext, 1, 1);
  switch (endLevelMenu->Selected) {
    case 1:
      if (GamePlay.GameMode && GamePlay.GameMode->GameType == 2)
        GamePlay.GameMode->Init(GamePlay.CurrentLevel, 0);
      else
        MatchingTripeaksNext();
      break;
    case 2:
      RestartInput = qmMakeDialogYesNo(TableText("Restart Puzzle"));
      RestartInput->Start();
      break;
    case 3:
      QuitInput = qmMakeDialogYesNo(TableText("Exit Playing"));
      QuitInput->Start();
      break;
    default:
      break;
  }
  return 0;
}

int TGameGUI::CheckInputDialogs() {
  const auto nothing = [] {};
  RunDialog(
      SaveGameManager,
      [this] {
        // The chooser's path holds a checked name: its file name less the extension.
        const std::string path = SaveGameManager->ChosenPath();
        if (!path.empty()) LoadChosenFile(std::filesystem::path(path).stem().string());
      },
      FlushMouseClicks, TClose::KillOnAnswer);
  if (SaveGameManager && SaveGameManager->Active) return 0;
  RunDialog(
      SaveGameNameInput,
      [this] {
        const std::string name = SaveGameNameInput->TextInput ? SaveGameNameInput->TextInput->Text : std::string();
        SaveUnderName(name);
      },
      FlushMouseClicks);
  RunDialog(
      ResetInput, [] { if (GamePlay.GameMode) GamePlay.GameMode->Clear(); }, FlushMouseClicks);
  RunDialog(
      RestartInput,
      [] {
        if (GamePlay.GameMode) GamePlay.GameMode->Reset();
        // The restarted game's clock goes on from its new value, whatever
        // pause held the old one.
        if (GameScreen) GameScreen->TableReplaced();
        if (MenuShown()) GameMenu->Hide();
      },
      nothing);
  RunDialog(
      QuitInput, [] { LeaveGame(); }, nothing);
  RunDialog(ShuffleInput, [this] { Shuffle(); }, nothing);
  RunDialog(
      OKInput,
      [this] {
        if (LeaveAfterOK) LeaveGame();
        LeaveAfterOK = 0;
      },
      [] {
        Game->Mouse.ClearMouseHit();
        qmouse.UpdateMouseClicks();
      },
      TClose::OnYesOnly);
  return 0;
}

int TGameGUI::MatchingTripeaksNext() {
  GenerateScreen = StartGenerating(NextLevel);
  return 0;
}

int TGameGUI::Shuffle() {
  GenerateScreen = StartGenerating(ShuffleLevel);
  return 0;
}

int TGameGUI::ShowSaveGameManager() {
  SaveGameManager = qmMakeSaveGameManager(Editor() ? TSaveGameKind::Layout : TSaveGameKind::Klondike);
  return 0;
}

int TGameGUI::LoadChosenFile(const std::string& name) {
  if (!IsSafeFileNamePart(name)) return 0;
  if (TGameModeEditor* editor = Editor()) {
    const std::string path = Game->ProfilePath + name + ".layout";
    TCardList layout;
    if (const TResult<> read = layout.ReadCards(path, TGameModeEditor::FileOffsetX, TGameModeEditor::FileOffsetY,
                                                TLayoutOrigin::Player);
        !read) {
      OKInput = qmMakeDialogOK(read.error());
      return 0;
    }
    if (!editor->Cards) editor->Clear();
    *editor->Cards = std::move(layout);
    editor->FileName = name;
    editor->UpdatedCards();
  } else if (GamePlay.GameMode) {
    if (GamePlay.GameMode->LoadGame(Game->ProfilePath + name + ".ksave") == 0) {
      // A file that could not be read leaves the game as it was.
      OKInput = qmMakeDialogOK(GamePlay.GameMode->LastFileMessage());
      return 0;
    }
    if (GameScreen) GameScreen->TableReplaced();
  }
  if (MenuShown()) GameMenu->Hide();
  return 0;
}

namespace {

// Why a typed name cannot become a file's name, ending the message about it
// (from the closing quote of the name on).
std::string NameRefusal(TFileNameFault fault) {
  switch (fault) {
    case TFileNameFault::Empty: return TableText("Name Empty");
    case TFileNameFault::LeadingDot: return TableText("Name Leading Dot");
    case TFileNameFault::SurroundingBlank: return TableText("Name Surrounding Blank");
    case TFileNameFault::None:
    case TFileNameFault::BadCharacter: break;  // the name prompt takes none of those characters
  }
  return "'";
}

}  // namespace

int TGameGUI::SaveUnderName(const std::string& name) {
  if (const TFileNameFault fault = FileNamePartFault(name); fault != TFileNameFault::None) {
    OKInput = qmMakeDialogOK(TableText("Could Not Create File") + name + NameRefusal(fault));
    return 0;
  }
  if (TGameModeEditor* editor = Editor()) {
    const std::string path = Game->ProfilePath + name + ".layout";
    if (!editor->Cards) editor->Clear();
    if (const TResult<> saved =
            editor->Cards->SaveCards(path, TGameModeEditor::FileOffsetX, TGameModeEditor::FileOffsetY);
        !saved) {
      OKInput = qmMakeDialogOK(saved.error());
      return 0;
    }
    editor->FileName = name;
    LastFileName = name;
  } else if (GamePlay.GameMode) {
    if (GamePlay.GameMode->SaveGame(Game->ProfilePath + name) == 0)
      OKInput = qmMakeDialogOK(GamePlay.GameMode->LastFileMessage());
  }
  return 0;
}

int TGameGUI::LevelFailed(const std::string& message) {
  if (GenerateScreen) GenerateScreen->Load();
  Game->Mouse.On();
  OKInput = qmMakeDialogOK(message);
  LeaveAfterOK = 1;
  return 0;
}

int TGameGUI::CheckButtonClicks() {
  if (states.disableButtons == 0) {
    if (MainMenu && MainMenu->Clicked("menu") && !ModeBusy() && GameMenu) GameMenu->Show(1);
    if (TGameModeEditor* editor = Editor(); editor && CustomMenu) {
      if (CustomMenu->Clicked("savecustom")) {
        static const char* const errors[] = {"", "Editor Error Equal Number", "Editor Error Two Opened",
                                             "Editor Error Unsolvable"};
        const int code = editor->IsLayoutValid();
        if (code == 0) {
          SaveGameNameInput = qmEnterSaveGameNamePrompt(1, TableText("Enter Card Name"));
          if (SaveGameNameInput->TextInput) SaveGameNameInput->TextInput->Text = LastFileName;
          SaveGameNameInput->Start();
        } else {
          OKInput = qmMakeDialogOK(TableText(errors[code]));
        }
      }
      if (CustomMenu->Clicked("loadcustom")) ShowSaveGameManager();
      if (CustomMenu->Clicked("reset")) {
        ResetInput = qmMakeDialogYesNo(TableText("Clear Puzzle"));
        ResetInput->Start();
      }
      if (CustomMenu->Clicked("backtomenu")) {
        QuitInput = qmMakeDialogYesNo(TableText("Exit Editor"));
        QuitInput->Start();
      }
    }
  }
  // The hint key is read every tick: a press the table cannot take now (a
  // deal, a won game, the pause menu, a dialog) is used up, not kept for later.
  const bool hintKey = KeyHit(kHintKey) != 0;
  if (states.stateFinished == 0 && states.disableButtons == 0 && !MenuShown() && GamePlay.GameMode && MainMenu) {
    const bool busy = ModeBusy();
    if (MainMenu->Clicked("undo") && !busy) GamePlay.GameMode->Undo();
    const bool hint = MainMenu->Clicked("hint") || hintKey;
    if (hint && !busy) GamePlay.GameMode->ResetHintTimer(100);
  }
  return 0;
}

int TGameGUI::Draw() {
  if (states.stateFinished) {
    // In the shadow the in-game screen (or the pause menu over it) set.
    // Centred under the end-of-level panel (y 216-384) and below the place
    // notice's panel (y 200-400), so neither hides it.
    qmDrawMultiLineText(TableText("Finished Puzzle Message"), -1, 439, FontCalibri25.get(), 1, 1, 1, 0);
    if (!MenuShown() && endLevelMenu) endLevelMenu->Draw(GamePlay.IsCustomLevel == 0 ? 1 : 0, 1, 1);
  }
  DrawDialogs();
  return 0;
}

int TGameGUI::DrawMenus() {
  TMenu* menu = states.stateCustomMode ? CustomMenu.get() : MainMenu.get();
  if (menu) menu->Draw(0, 0);
  return 0;
}

int TGameGUI::DrawDialogs() {
  for (TDialog* dialog : {static_cast<TDialog*>(RestartInput.get()), static_cast<TDialog*>(ResetInput.get()),
                          static_cast<TDialog*>(QuitInput.get()), static_cast<TDialog*>(ShuffleInput.get()),
                          static_cast<TDialog*>(OKInput.get()), static_cast<TDialog*>(SaveGameNameInput.get()),
                          static_cast<TDialog*>(SaveGameManager.get())})
    if (dialog) dialog->Draw();
  return 0;
}
