/*
 * Shows one of three rule pages, picked by tabs. Load builds the tabs and the ok button, Logic
 * turns a clicked tab into CurrentGameMode, and Draw looks that number up in kHelpPages for the
 * picture and text to show. Buttons are found by the page's tab name, so the names in Load and in
 * the table must agree.
 */
#include "screens/helpscreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ccimages.h"
#include "common/textdraw.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "screens/frontscreens.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"

namespace {

struct THelpPage {
  int gameMode;
  const char* tab;
  const char* picture;
  const char* textKey;
};

// The tabs stand in another order on the screen; pages are matched by name and mode, not by
// position.
constexpr THelpPage kHelpPages[] = {{2, "klondike", "helpimage", "Help Message Klondike"},
                                    {3, "matching", "helpimage2", "Help Message Matching"},
                                    {4, "tripeaks", "helpimage3", "Help Message Tripeaks"}};

}  // namespace

THelpScreen::THelpScreen() { name = "help"; }

int THelpScreen::Load() {
  LoadBackground("titlescreen");
  HeaderLoad("helpheader", static_cast<float>(ScreenWidth / 2), 50, 1);
  Menu = MakeMenu(0, 0, 10);
  GameMenu = MakeMenu(0, 0, 10);
  for (const char* tab : {"matching", "tripeaks", "klondike"})
    Grow(*GameMenu->AddQuick(std::string(tab) + "button", tab));
  GameMenu->MakeRow(15);
  GameMenu->SetY(115);
  auto ok = Menu->AddNew("oksmall", "oksmallMO", "ok", 0, 0, 1);
  ok->OKButton = 1;
  Grow(*ok);
  Menu->Centre();
  // Counted from the y that Centre leaves, so the offset comes after it.
  Menu->SetY(Menu->y + 260);
  PointerSparklesOn();
  Game->FadeMusic = 0;
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);
  return 0;
}

int THelpScreen::Start() {
  TMenuScreen::Start();
  Game->Mouse.On();
  Game->FixedRateLogic.Init();
  Game->IgnoreEscapeKey = 0;
  return 0;
}

int THelpScreen::Logic() {
  TScreen::Logic();
  Header->ManageGlow();
  GameMenu->Manage(0, 0);
  if (Menu->Clicked("ok")) LeaveTo(TitleScreen.get());
  for (const THelpPage& page : kHelpPages)
    if (GameMenu->Clicked(page.tab)) CurrentGameMode = page.gameMode;
  return 0;
}

int THelpScreen::Draw() {
  DrawBackground(x, y);
  if (auto back = images.Find("blackback"); back && back->image)
    ccDrawImage(*back->image, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2 - 16));
  // The picture and the text block are centred on the panel's middle line
  // (the panel "blackback" spans y 170 to 532), whatever the page's length.
  constexpr float kPanelMiddle = 351, kLineHeight = 25;
  for (const THelpPage& page : kHelpPages) {
    if (page.gameMode != CurrentGameMode) continue;
    if (auto picture = images.Find(page.picture); picture && picture->image)
      ccDrawImage(*picture->image, 175, kPanelMiddle);
    if (GameText) {
      const std::string text = GameText->FindString(page.textKey);
      // A text without a line break, even an empty one, counts as one line.
      const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
      // Four lines give 351 + 50 - 25 = 376 as the last line's top, so the block runs from 301 to
      // 401, centred on 351. Five give 388.5, rounded to 389 to stay on whole pixels.
      const float lastLine = std::round(kPanelMiddle + kLineHeight * lines / 2 - kLineHeight);
      qmDrawMultiLineText(text, 285, lastLine, FontCalibri25.get(), 1, 1, 1, 0);
    }
  }
  Header->Draw();
  Menu->Draw(0, 0);
  GameMenu->Draw(0, 0);
  // The open page's tab keeps its lit look.
  for (const THelpPage& page : kHelpPages) {
    if (page.gameMode != CurrentGameMode) continue;
    const std::shared_ptr<TButton> tab = GameMenu->FindButton(page.tab);
    // Goes over the plain tab GameMenu has just drawn; under the pointer the extra image is left
    // out.
    if (tab && !tab->MouseOver && tab->ImageMouseOver && tab->ImageMouseOver->image)
      plat::DrawImage(*tab->ImageMouseOver->image, tab->x, tab->y);
  }
  return 0;
}

int THelpScreen::SetEscDestination() {
  Game->DestinationTScreen = TitleScreen.get();
  return 0;
}
