/*
 * Lets the player choose what to play and sends control to the matching screen. Loading builds two
 * rows of buttons, and the logic polls them for clicks each time it runs. Klondike and the editor
 * set up the game state before the fade starts, while the other choices only start the fade.
 * Drawing asks the same menus which button is under the pointer and adds its two lines of text.
 */
#include "screens/playscreen.h"

#include "common/gameclock.h"
#include "common/textdraw.h"
#include "core/game.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "table/gamegui.h"
#include "table/gamemode.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"

namespace {

// The menu is held as a pointer to member, so the table can be a compile-time constant and still
// reach the menus of the screen being drawn, which Load replaces.
struct THoverText {
  std::unique_ptr<TMenu> TPlayScreen::*menu;
  const char* button;
  const char* prefix;  // the keys are prefix + " Message 1" and " Message 2"
};

// In drawing order; "back" has none.
constexpr THoverText kHoverTexts[] = {{&TPlayScreen::GameMenu, "klondike", "Klondike"},
                                      {&TPlayScreen::GameMenu, "matching", "Matching"},
                                      {&TPlayScreen::GameMenu, "tripeaks", "Tripeaks"},
                                      {&TPlayScreen::MainMenu, "custom", "Custom"}};

// Without a loaded text table the key itself is returned, so the hover lines still show something.
std::string Text(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

}  // namespace

TPlayScreen::TPlayScreen() { name = "play"; }

int TPlayScreen::Load() {
  LoadBackground("playscreen");
  HeaderLoad("playoptionsheader", static_cast<float>(ScreenWidth / 2), 100, 1);
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);
  MainMenu = MakeMenu(0, 0, 0);
  GameMenu = MakeMenu(0, 0, 0);
  Grow(*GameMenu->AddQuick("matching", "matching"));
  GameMenu->FindButton("matching")->OKButton = 1;
  Grow(*GameMenu->AddQuick("tripeaks", "tripeaks"));
  Grow(*GameMenu->AddQuick("klondike", "klondike"));
  Grow(*MainMenu->AddQuick("customsmall", "custom"));
  Grow(*MainMenu->AddQuick("backsmall", "back"));
  GameMenu->MakeRow(40);
  GameMenu->SetY(200);
  MainMenu->MakeRow(15);
  MainMenu->SetY(520);
  PointerSparklesOn();
  Game->FadeMusic = 0;
  // Seeding from the clock at each load keeps later random numbers from following one fixed
  // sequence.
  plat::SeedRnd(plat::ClockSeed());
  return 0;
}

int TPlayScreen::Start() {
  TMenuScreen::Start();
  Game->Mouse.On();
  Game->FixedRateLogic.Init();
  Game->IgnoreEscapeKey = 0;
  GamePlay.IsCustomLevel = 0;
  GamePlay.CurrentLevel.clear();
  return 0;
}

void TPlayScreen::StartKlondike() {
  qmTimeStartClock();
  // This must come first: the next two lines read the GameMode it leaves behind, one for its type
  // and one to load the layout into it.
  GamePlay.Init(2, -1);
  GameGUI->Start(GamePlay.GameMode && GamePlay.GameMode->GameType == 2 ? 1 : 0);
  GamePlay.GameMode->Init(Game->DataPrefix + "layouts/klondike/klondike.layout", 0);
  LeaveTo(GameScreen.get());
}

void TPlayScreen::StartEditor() {
  qmTimeStartClock();
  // Same order as for Klondike, but the mode gets an empty path, so no layout file is named.
  GamePlay.Init(1, -1);
  GameGUI->Start(0);
  GamePlay.GameMode->Init("", 0);
  LeaveTo(GameScreen.get());
}

int TPlayScreen::Logic() {
  Header->ManageGlow();
  MainMenu->Manage(0, 0);
  GameMenu->Manage(0, 0);
  // The tests are independent, and LeaveTo overwrites the destination, so if two buttons reported
  // a click in one pass the later line would decide where to go.
  if (GameMenu->Clicked("klondike")) StartKlondike();
  if (GameMenu->Clicked("matching")) LeaveTo(MatchingPlayScreen.get());
  if (GameMenu->Clicked("tripeaks")) LeaveTo(TripeaksPlayScreen.get());
  if (MainMenu->Clicked("custom")) StartEditor();
  if (MainMenu->Clicked("back")) LeaveTo(TitleScreen.get());
  return 0;
}

int TPlayScreen::Draw() {
  plat::SetBlend(plat::SOLIDBLEND);
  if (Background)
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2) + x, static_cast<float>(ScreenHeight / 2) + y);
  else
    plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  Header->Draw();
  MainMenu->Draw(0, 0);
  GameMenu->Draw(0, 0);
  for (const THoverText& hover : kHoverTexts) {
    // The keys are built from the prefix: with the pointer on "klondike" the lines are "Klondike
    // Message 1" at height 443 and "Klondike Message 2" at 468, both over the "textback" picture.
    if (!(this->*hover.menu)->MouseOver(hover.button)) continue;
    if (auto back = images.Find("textback"); back && back->image) plat::DrawImage(*back->image, 400, 465);
    plat::SetImageFont(FontCalibri20.get());
    ccDrawTextCentre(Text(std::string(hover.prefix) + " Message 1"), 443, 1, 1);
    ccDrawTextCentre(Text(std::string(hover.prefix) + " Message 2"), 468, 1, 1);
  }
  return 0;
}

int TPlayScreen::SetEscDestination() {
  // Only names the destination; unlike LeaveTo it starts no fade itself.
  Game->DestinationTScreen = TitleScreen.get();
  return 0;
}
