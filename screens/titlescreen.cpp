/*
 * Runs the main menu and, on first arrival, the choice of a player. Load builds the background,
 * header and button column, then PromptForName loads the remembered player or opens the name
 * prompt or the player manager. Logic serves the error message, the name prompt and the player
 * manager in that order and returns early while one is open, so the buttons are reached only with
 * none in the way. A player that cannot be made or loaded goes through PlayerNotMade, whose
 * message leads back to the prompt or the manager.
 */
#include "screens/titlescreen.h"

#include <algorithm>

#include "common/errors.h"
#include "common/textdraw.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/player_names.h"
#include "core/playlist.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "storage/filelisting.h"
#include "storage/profiles.h"
#include "storage/qmplayermanager.h"
#include "ui/button.h"
#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/textinput.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"

const char* const GAME_VERSION_TEXT = "1.30";

namespace {

// Without a text table the key itself is shown.
std::string Text(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

struct TTitleButton {
  const char* name;
  const char* picture;
  const char* mouseOver;
};

// The column, top to bottom; "Exit" is found and tested as "exit".
constexpr TTitleButton kTitleButtons[] = {{"play", "play", "playMO"},
                                          {"help", "help", "helpMO"},
                                          {"options", "options", "optionsMO"},
                                          {"highscore", "highscore", "highscoreMO"},
                                          {"Exit", "Exit", "exitMO"}};

}  // namespace

TTitleScreen::TTitleScreen() : CreateProfileFunc(CreateProfile) { name = "title"; }
TTitleScreen::~TTitleScreen() = default;

int TTitleScreen::Load() {
  // Start-up arrives with no current screen or from the loading screen; coming back from another
  // screen leaves the music as it is and asks for no player.
  const bool firstArrival = Game->CurrentTScreen == nullptr || Game->CurrentTScreen == LoadingScreen.get();
  if (firstArrival) {
    HasMusicStarted = 1;
    CheckPlayNextSong(1);
  }
  Game->FadeMusic = 1;
  LoadBackground("titlescreen");
  HeaderLoad("logo", static_cast<float>(ScreenWidth / 2), 100, 1);

  Menu = MakeMenu(0, 0, 10);
  for (const TTitleButton& b : kTitleButtons) {
    Grow(*Menu->AddNew(b.picture, b.mouseOver, b.name, 0, 0, 1));
  }
  Menu->FindButton("play")->OKButton = 1;
  auto change = Menu->AddQuick("changeplayer", "changeplayer");
  // The whole column, the change-player button included, is centred, then
  // moved 50 down; the change-player button then goes to the bottom.
  Menu->Centre();
  Menu->SetY(Menu->y + 50);
  change->x = static_cast<float>(ScreenWidth / 2) - change->w2;
  change->y = 560;

  PointerSparklesOn();
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);
  if (firstArrival) PromptForName();
  return 0;
}

int TTitleScreen::Start() {
  TMenuScreen::Start();
  Game->Mouse.On();
  // PromptForName makes the prompt during Load but leaves starting it to here; Logic, on a screen
  // already running, starts its own at once.
  if (EnterName) EnterName->Start();
  Game->FixedRateLogic.Init();
  Game->IgnoreEscapeKey = 0;
  return 0;
}

int TTitleScreen::PromptForName() {
  const auto files = ListFilesWithExtension(Game->ProfilePath, "dat");
  if (!files) {
    ccFatalError(Text("Failed Read Directory") + Game->ProfilePath + "'");
    return 0;
  }
  // A player file: an entry of a valid player name with the extension "dat".
  if (std::none_of(files->begin(), files->end(), [](const std::string& n) { return IsValidPlayerName(n); })) {
    // Also reached with an empty folder, since no entry then matches.
    SetupPrompt();
    return 0;
  }
  // A remembered name that is no valid player name counts as none.
  const std::string remembered = IsValidPlayerName(Game->ProfileName) ? Game->ProfileName : std::string();
  currentProfile = QMProfile::Create(remembered);
  currentProfile->SaveFunction = SaveProfile;
  currentProfile->LoadFunction = LoadProfile;
  if (remembered.empty()) {
    // Nobody is remembered: no file is made for the empty name, and one
    // left by an earlier run (".dat") goes.
    DeleteRegularFile(Game->ProfilePath + ".dat");
    ShowPlayerManager();
    return 0;
  }
  // A missing file is written again; one that cannot be leaves nobody chosen.
  if (const TResult<int> loaded = currentProfile->Load(); !loaded) PlayerNotMade(loaded.error(), false);
  return 0;
}

// Drops the unusable player and its remembered name together, then shows the error. The flag is
// kept for Logic, which after the message opens the name prompt (true: a new name failed) or the
// player manager (false: the remembered player failed to load).
void TTitleScreen::PlayerNotMade(const std::string& error, bool askWithPrompt) {
  currentProfile.reset();
  Game->ProfileName.clear();
  Message = qmErrorDialog(error);
  Message->ReenableEscapeKey = 0;
  askWithPrompt_ = askWithPrompt;
}

int TTitleScreen::SetupPrompt() {
  EnterName = EnterNamePrompt(0);
  return 0;
}

// A message counts as long as it exists, while the other two count only while Active, so one that
// has finished but is not yet destroyed does not hide the menu.
bool TTitleScreen::DialogActive() const {
  return (EnterName && EnterName->Active) || (PlayerManager && PlayerManager->Active) || Message;
}

int TTitleScreen::Logic() {
  if (Message) {
    if (Message->Manage() == 0) return 0;
    Message->Kill();
    Message.reset();
    if (askWithPrompt_) {
      SetupPrompt();
      EnterName->Start();
    } else {
      ShowPlayerManager();
    }
  }
  if (EnterName) {
    const int result = EnterName->Manage();
    if (result == 1) {
      // The name is copied out first, because the text field goes with the prompt destroyed below.
      const std::string name = EnterName->TextInput->Text;
      EnterName->Kill();
      EnterName.reset();
      if (const TResult<int> made = CreateProfileFunc(name); !made) {
        PlayerNotMade(made.error(), true);
        return 0;
      }
    }
    // Any result but 0 gives the menu one silent pass. Once a name was accepted the prompt is
    // gone, so this same tick goes on to the manager and the buttons.
    if (result != 0 && Menu) Menu->ManageNoSound(0, 0);
    if (EnterName && EnterName->Active) return 0;
  }
  if (PlayerManager) {
    if (PlayerManager->Manage() != 0) {
      PlayerManager->Kill();
      PlayerManager.reset();
      if (Menu) Menu->ManageNoSound(0, 0);
    }
    if (PlayerManager && PlayerManager->Active) return 0;
  }
  TScreen::Logic();
  Header->ManageGlow();

  // Looked up anew each tick, so a screen object replaced in the meantime is followed.
  const std::pair<const char*, TScreen*> destinations[] = {{"play", PlayScreen.get()},
                                                           {"help", HelpScreen.get()},
                                                           {"options", OptionsScreen.get()},
                                                           {"highscore", HighScoreScreen.get()},
                                                           {"exit", Game->ExitScreen.get()}};
  for (const auto& [button, destination] : destinations)
    if (Menu->Clicked(button)) LeaveTo(destination);
  if (Menu->Clicked("changeplayer")) ShowPlayerManager();
  return 0;
}

int TTitleScreen::Draw() {
  plat::SetBlend(plat::SOLIDBLEND);
  if (Background)
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2) + x, static_cast<float>(ScreenHeight / 2) + y);
  else
    plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  if (Header) Header->Draw();
  if (EnterName) EnterName->Draw();
  if (PlayerManager) PlayerManager->Draw();
  if (Message) Message->Draw();
  // Welcome line and buttons are left out under a dialog, in step with Logic, which does not act
  // on clicks there then.
  if (!DialogActive()) {
    DrawWelcome();
    if (Menu) Menu->Draw(0, 0);
  }
  ccShadowTextSet(2, 2, 0.6f);
  plat::SetImageFont(FontCalibri18.get());
  ccDrawTextAligned(Text("Version") + GAME_VERSION_TEXT, 790, 576, 1, 2, 1);
  return 0;
}

int TTitleScreen::DrawWelcome() {
  if (!currentProfile) return 0;
  qmDrawMultiLineText(Text("Welcome Message") + currentProfile->Name + "!", -1, 535, FontCalibri20.get(), 1, 1, 1,
                      0);
  return 0;
}

// Serves the change-player button as well as two cases at start-up: nobody remembered, and a
// remembered player that failed to load.
int TTitleScreen::ShowPlayerManager() {
  PlayerManager = qmMakePlayerManager();
  Game->FixedRateLogic.Init();
  return 0;
}

// Escape leads to the same screen as the exit button.
int TTitleScreen::SetEscDestination() {
  Game->DestinationTScreen = Game->ExitScreen.get();
  return 0;
}
