/*
 * Turns a chosen layout, the next one or a reshuffle into a running game. A layout file is first
 * read on trial, then the mode deals it, and only a successful deal starts the clock and the fade
 * to the game screen. The entry points return 0 on failure as on success, so a failure is told
 * only through the LevelLinks callbacks or the game's own GUI.
 */
#include "table/levelstart.h"

#include <cstdio>
#include <filesystem>

#include "common/gameclock.h"
#include "common/testreport.h"
#include "core/game.h"
#include "platform/io/files.h"
#include "storage/levelrecords.h"
#include "table/cardlist.h"
#include "table/gamegui.h"
#include "table/gamescreen.h"
#include "table/gameplay.h"
#include "table/layoutfile.h"
#include "table/tabletext.h"

TLevelLinks LevelLinks;

namespace {

// Passed to GamePlay.Init as the mode and compared with GameType in NextLevel, so they must match
// the numbers used there.
constexpr int kMatching = 3, kTripeaks = 4;

// The move to the game: the clock from 0 and a fade to the in-game screen.
// A request to quit that came while the overlay dealt keeps its fade to the
// exit screen: the deal must not turn it back into a game.
void MoveToGame() {
  qmTimeStartClock();
  if (!Game) return;
  if (Game->DestinationTScreen == Game->ExitScreen.get() && Game->Fading()) return;
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 1, 0, nullptr);
  Game->DestinationTScreen = GameScreen.get();
}

// Why a layout cannot become a game: the reader's message, or empty when it
// reads as the game will read it.
std::string LayoutProblem(const std::string& path, TLayoutOrigin origin) {
  // Reads into a list of its own, so a damaged file is refused before the game in hand is touched.
  TCardList probe;
  const TResult<> read = probe.ReadCards(path, 0, 0, origin);
  return read ? std::string() : read.error();
}

std::string NotDealtMessage() { return TableText("Editor Error Unsolvable"); }

int GenerateChosenLevel(int mode) {
  const auto& source = mode == kMatching ? LevelLinks.MatchingChoice : LevelLinks.TripeaksChoice;
  std::optional<TLevelChoice> choice;
  if (source) choice = source();
  const int back = choice ? LevelCardBack(choice->CurrentLevelID + choice->CurrentPagePosition) : 1;
  const std::string path = choice ? choice->FolderPath + choice->CurrentLevel + "." + choice->FilePrefix : "";
  auto fail = [mode](const std::string& message) {
    if (LevelLinks.ChosenLevelFailed) LevelLinks.ChosenLevelFailed(mode, message);
    return 0;
  };
  const bool custom = choice && choice->IsCustom;
  if (std::string problem = LayoutProblem(path, custom ? TLayoutOrigin::Player : TLayoutOrigin::Shipped);
      !problem.empty())
    return fail(problem);
  // Must come before the deal: the GameMode called below is the one this sets up for the chosen
  // mode.
  GamePlay.Init(mode, back);
  if (GameGUI) GameGUI->Start(0);
  if (!GamePlay.GameMode->Init(path, custom ? 1 : 0)) return fail(NotDealtMessage());
  TestReport({"level-start", std::to_string(mode), std::filesystem::path(path).filename().string(),
              std::to_string(back)});
  MoveToGame();
  return 0;
}

// The callback takes precedence over the GUI; with neither present the message is dropped.
int FailInGame(const std::string& message) {
  if (LevelLinks.InGameLevelFailed)
    LevelLinks.InGameLevelFailed(message);
  else if (GameGUI)
    GameGUI->LevelFailed(message);
  return 0;
}

}  // namespace

// Gives 1 to 6 for negative indexes too, as % keeps the sign in C++: 0 gives 1, 6 gives 1 again,
// and -1 gives 6.
int LevelCardBack(int listIndex) { return ((listIndex % 6) + 6) % 6 + 1; }

// A file named "012.layout" gives 12. A name that does not start with a number gives 0, and so
// does a number above 1000000.
int LevelNumberOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  return static_cast<int>(ReadLayoutInteger(name, 1000000).value_or(0));
}

int GenerateMatchingLevel() { return GenerateChosenLevel(kMatching); }
int GenerateTripeaksLevel() { return GenerateChosenLevel(kTripeaks); }

int NextLevel() {
  TGameMode* mode = GamePlay.GameMode.get();
  if (!mode) return 0;
  if (GamePlay.IsCustomLevel == 0) {
    const std::string prefix = Game ? Game->DataPrefix : std::string();
    const std::string next =
        mode->GameType == kMatching
            ? qmGetNextLevelFileName(GamePlay.CurrentLevel, prefix + "layouts/matching/", "layout", 80, "001")
            : qmGetNextLevelFileName(GamePlay.CurrentLevel, prefix + "layouts/tripeaks/", "layout", 32, "001");
    if (std::string problem = LayoutProblem(next, TLayoutOrigin::Shipped); !problem.empty())
      return FailInGame(problem);
    if (!mode->Init(next, 0)) return FailInGame(NotDealtMessage());
    // Level numbers start at 1 and list indexes at 0, hence the - 1: level 7 has index 6 and gets
    // back 1. CurrentLevel is read after Init so that it can name the new level.
    mode->CardBackground = LevelCardBack(LevelNumberOf(GamePlay.CurrentLevel) - 1);
  }
  MoveToGame();
  return 0;
}

int ShuffleLevel() {
  TGameMode* mode = GamePlay.GameMode.get();
  if (!mode) return 0;
  // No file is read here, so a failed deal is the one error to report.
  if (!mode->Shuffle()) return FailInGame(NotDealtMessage());
  MoveToGame();
  return 0;
}
