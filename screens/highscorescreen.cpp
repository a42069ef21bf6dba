/*
 * Shows one game's high scores as rows that slide in, and can reset the shown table.
 * CurrentHighScoreList points into GamePlay, which owns the tables; Load picks Matching and a tab
 * click picks another, each followed by SetSlideLines, which copies the entries into SlideLines.
 * Logic moves those lines and Draw paints them. While ClearHighscore holds an unanswered question,
 * Logic serves it and leaves both menus unmanaged.
 */
#include "screens/highscorescreen.h"

#include <algorithm>
#include <string>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "common/textdraw.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "screens/frontscreens.h"
#include "storage/solitairehighscorelist.h"
#include "table/gameplay.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"

namespace {

std::string Text(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

// The tabs, left to right, with the table each shows.
struct THighScoreTab {
  const char* name;
  // A pointer to member, so the table is looked up in GamePlay when a tab is clicked.
  TSolitaireHighScoreList TGamePlay::*table;
};
constexpr THighScoreTab kTabs[] = {{"matching", &TGamePlay::HighscoreListMatching},
                                   {"tripeaks", &TGamePlay::HighscoreListTripeaks},
                                   {"klondike", &TGamePlay::HighscoreListSolitaire}};

}  // namespace

THighScoreScreen::THighScoreScreen() { name = "highscore"; }
THighScoreScreen::~THighScoreScreen() = default;

int THighScoreScreen::Load() {
  LoadBackground("titlescreen");
  HeaderLoad("highscoresheader", static_cast<float>(ScreenWidth / 2), 50, 1);
  GameMenu = MakeMenu(0, 0, 10);
  for (const THighScoreTab& tab : kTabs) Grow(*GameMenu->AddQuick(std::string(tab.name) + "button", tab.name));
  GameMenu->MakeRow(15);
  GameMenu->SetY(115);
  Menu = MakeMenu(0, 0, 10);
  auto ok = Menu->AddNew("oksmall", "oksmallMO", "ok", 0, 0, 1);
  ok->OKButton = 1;
  Grow(*ok);
  Grow(*Menu->AddNew("clear", "clearMO", "clear", 0, 0, 1));
  Menu->MakeRow(15);
  Menu->SetY(Menu->y + 260);
  PointerSparklesOn();
  Game->FadeMusic = 0;
  CurrentHighScoreList = &GamePlay.HighscoreListMatching;
  SetSlideLines();
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);
  ClearHighscore.reset();
  ShowingInput = 0;
  return 0;
}

int THighScoreScreen::Start() {
  TMenuScreen::Start();
  Game->Mouse.On();
  Game->FixedRateLogic.Init();
  Game->IgnoreEscapeKey = 0;
  return 0;
}

// Each row gets three phases: a wait out of sight, the slide and the flash. Row 3 waits 90 ms,
// slides until 690 ms and flashes until 1190 ms. With no table chosen, the old rows are gone and
// none replace them.
int THighScoreScreen::SetSlideLines() {
  int rowY = StartY;
  w = col3 - col1;
  height = 0;
  SlideLines = TSlideLineList{};
  RowsSettled = false;
  if (!CurrentHighScoreList) return 0;
  int i = 0;
  for (const TSolitaireHighScore& entry : CurrentHighScoreList->Entries) {
    // At x = -w = -570 the row's score ends at -570 + 500 = -70, so the whole row waits left of
    // the screen.
    auto line = SlideLines.Add("", -w, rowY, -w, rowY, i * ROW_DELAY_MS);
    // Even rows come from the left; odd ones jump to the right edge once their wait is over.
    const int fromX = i % 2 == 0 ? -w : ScreenWidth;
    line->AddPhaseSpecial(fromX, rowY, col1, rowY, SLIDE_MS);
    line->AddPhaseSpecial(col1, rowY, col1, rowY, FLASH_MS);
    // A copy: the row keeps what it shows even when the table changes under it.
    line->AttachObject(std::make_shared<TSolitaireHighScore>(entry));
    rowY += ROW_HEIGHT;
    height += ROW_HEIGHT;
    ++i;
  }
  SlideLines.Start();
  return 0;
}

int THighScoreScreen::Logic() {
  Header->ManageGlow();
  if (ClearHighscore) {
    ShowingInput = 1;
    const int result = ClearHighscore->Manage();
    // 1 is the answer that clears; another result but 0 just closes the question.
    if (result == 1 && CurrentHighScoreList) {
      CurrentHighScoreList->Entries.clear();
      TResult<> saved = CurrentHighScoreList->CreateDefault();
      // Saved only when the defaults were made; otherwise the first failure is kept for the check
      // below.
      if (saved) saved = CurrentHighScoreList->Save();
      // A table whose file could not be read is cleared on the screen only:
      // the file is left as it is, and the log says so.
      if (!saved && saved.failure().Code == TSolitaireHighScoreList::kTableNotSaved) qmLogToFile(saved.error());
      else if (!saved) ccFatalError(saved.error());
      // The rows are copies, so the new entries show only after a rebuild.
      SetSlideLines();
    }
    if (result != 0) {
      ClearHighscore->Kill();
      ClearHighscore.reset();
      ShowingInput = 0;
      // Esc stays ignored until the screen is started again.
      Game->IgnoreEscapeKey = 1;
    }
  }
  if (ShowingInput == 0) {
    Menu->Manage(0, 0);
    GameMenu->Manage(0, 0);
  }
  if (Menu->Clicked("ok")) LeaveTo(TitleScreen.get());
  if (Menu->Clicked("clear")) {
    ClearHighscore = qmMakeDialogYesNo(Text("Clear Highscore"));
    ClearHighscore->Start();
  }
  for (const THighScoreTab& tab : kTabs) {
    if (!GameMenu->Clicked(tab.name)) continue;
    CurrentHighScoreList = &(GamePlay.*tab.table);
    SetSlideLines();
  }
  SlideLines.Manage();
  // Passes once per slide-in, as SetSlideLines resets the flag. An empty list passes at once and
  // reports 0 rows.
  if (!RowsSettled && std::all_of(SlideLines.Items.begin(), SlideLines.Items.end(),
                                  [](const auto& line) { return line->Finished != 0; })) {
    RowsSettled = true;
    TestReportAfterFrame({"rows-settled", "highscore", std::to_string(SlideLines.Items.size())});
  }
  return 0;
}

int THighScoreScreen::Draw() {
  plat::SetBlend(plat::SOLIDBLEND);
  if (Background)
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2) + x, static_cast<float>(ScreenHeight / 2) + y);
  else
    plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetImageFont(FontCalibri34.get());
  if (auto back = images.Find("blackback"); back && back->image)
    ccDrawImage(*back->image, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2 - 16));
  Header->Draw();
  Menu->Draw(0, 0);
  GameMenu->Draw(0, 0);

  const float headingY = static_cast<float>(StartY - HEADING_RISE);
  plat::SetColor(255, 255, 0);
  ccDrawText(Text("Name"), static_cast<float>(col1), headingY, 0, 0);
  ccDrawTextRight(Text("Score"), static_cast<float>(col2), headingY, 0, 0);
  // Sliding rows enter and stay inside the panel's gold frame.
  int vx = 0, vy = 0, vw = 0, vh = 0;
  plat::GetViewport(vx, vy, vw, vh);
  // Inset by 10 on each side: x 110 to 690, y 180 to 522. A tenth row starts at 216 + 9 * 30 =
  // 486, and its 25-pixel font still ends inside.
  plat::SetViewport(PANEL_LEFT + 10, PANEL_TOP + 10, PANEL_WIDTH - 20, PANEL_HEIGHT - 20);
  plat::SetImageFont(FontCalibri25.get());
  for (const auto& line : SlideLines.Items) {
    // The cast holds because SetSlideLines attaches this type to its lines.
    const auto* entry = static_cast<const TSolitaireHighScore*>(line->AttachedObject.get());
    if (!entry) continue;
    const float rowX = line->GetX();
    const float rowY = static_cast<float>(static_cast<int>(line->GetY()));
    // Phase 2 is the flash, counting the wait as 0 and the slide as 1.
    if (line->Active && line->CurrentPhase == 2) {
      const float r = line->GetRatio();
      // Ratio 0 gives white, 0.5 gives (177, 255, 127) and 1 gives green (100, 255, 0).
      plat::SetColor(static_cast<int>(255 - 155 * r), 255, static_cast<int>(255 - 255 * r));
    } else {
      plat::SetColor(255, 255, 255);
    }
    ccDrawText(entry->name, rowX, rowY, 0, 0);
    // The score ends 500 to the right of the name's start while sliding too, and rests at 150 +
    // 500 = col2.
    ccDrawTextRight(std::to_string(entry->score), rowX + static_cast<float>(col2 - col1), rowY, 0, 0);
  }
  // Put back before the dialog, which would otherwise be clipped to the panel.
  plat::SetViewport(vx, vy, vw, vh);
  plat::SetImageFont(FontCalibri34.get());
  plat::SetColor(255, 255, 255);
  if (ClearHighscore) ClearHighscore->Draw();
  return 0;
}

int THighScoreScreen::SetEscDestination() {
  Game->DestinationTScreen = TitleScreen.get();
  return 0;
}
