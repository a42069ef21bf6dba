/*
 * Steps a reader through a fixed number of page pictures with back, close and forward buttons.
 * Init sizes the page list and lays out the buttons, AddPage fills the slots in order, and Logic
 * turns button clicks into PrevPage, NextPage or Close. currPage is the state they share: Logic
 * picks the usable buttons from it and Draw picks the picture.
 */
#include "screens/qmtutorial.h"

#include "audio/channelarray.h"
#include "common/errors.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "ui/button.h"
#include "ui/menu.h"

namespace {

constexpr int kButtonGap = 15;

std::unique_ptr<TImage> LoadPicture(const std::string& name) {
  return ccLoadBitmap(Game->ImagePath + name + ".png", -1);
}

void PlaySound(const char* name) {
  auto sound = sounds.Find(name);
  if (sound && Game->Channels) Game->Channels->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
}

}  // namespace

QMTutorial::QMTutorial() : posx(ScreenWidth / 2), posy(ScreenHeight / 2) {}
QMTutorial::~QMTutorial() = default;

int QMTutorial::Init(int showThis, int pageCount, const std::string& pagePrefix, const std::string& titleImageName) {
  showThisTutorial = showThis;
  titleImage = titleImageName.empty() ? nullptr : LoadPicture(titleImageName);
  pageAddCounter = 0;
  currPage = 0;
  numPages = pageCount;
  menu = TMenu::Create("", "", 0, 0, 0);
  menu->AddQuick("tutprev", "tutprev");
  menu->AddQuick("tutclose", "tutclose");
  menu->AddQuick("tutnext", "tutnext")->OKButton = 1;
  menu->MakeRow(kButtonGap);
  menu->SetY(static_cast<float>(posy + 160));
  // Back, close and forward side by side from left to right, the row
  // centred under the anchor (the row layout above would let buttons of
  // different widths overlap).
  int rowWidth = kButtonGap * (static_cast<int>(menu->Items.size()) - 1);
  for (const auto& b : menu->Items) rowWidth += b->w;
  // Three buttons 80, 100 and 80 wide need 260 plus two gaps of 15, 290 in all, so the first
  // starts 145 left of posx.
  float left = static_cast<float>(posx - rowWidth / 2);
  for (const auto& b : menu->Items) {
    b->MoveBy(left - b->x, 0);
    left += static_cast<float>(b->w + kButtonGap);
  }
  pages.clear();
  if (numPages > 0) {
    pages.resize(static_cast<size_t>(numPages));
    if (!pagePrefix.empty())
      for (int i = 1; i <= numPages; ++i) AddPage(pagePrefix + std::to_string(i));
  }
  isActive = 1;
  return 0;
}

int QMTutorial::AddPage(const std::string& pageName) {
  if (pageAddCounter >= numPages) return 0;
  const bool mid = plat::AutoMidHandleEnabled();
  plat::AutoMidHandle(false);
  auto picture = LoadPicture(pageName);
  // The handle setting outlives this call, so the value found on entry is put back for pictures
  // loaded later.
  plat::AutoMidHandle(mid);
  const int index = pageAddCounter;
  pages[static_cast<size_t>(index)] = std::move(picture);
  // The picture is already in its slot when the hook runs, but pageAddCounter still reads 0 at
  // that moment.
  if (index == 0) selectPage(0);
  ++pageAddCounter;
  return index;
}

int QMTutorial::Logic() {
  if (numPages <= 0 || !menu) return 0;
  const bool last = currPage == numPages - 1;
  // Set before Manage from the page now shown: with 3 pages, page 0 offers forward, page 1 back
  // and forward, page 2 back and close. A single page offers close alone.
  menu->FindButton("tutprev")->Active = currPage != 0 ? 1 : 0;
  menu->FindButton("tutnext")->Active = last ? 0 : 1;
  menu->FindButton("tutclose")->Active = last ? 1 : 0;
  menu->Manage(0, 0);
  if (menu->Clicked("tutprev")) PrevPage();
  if (menu->Clicked("tutclose")) Close();
  if (menu->Clicked("tutnext")) NextPage();
  return 0;
}

int QMTutorial::Draw() {
  if (numPages <= 0) return 0;
  if (titleImage) plat::DrawImage(*titleImage, static_cast<float>(posx), static_cast<float>(posy - 177));
  if (currPage >= 0 && currPage < static_cast<int>(pages.size()) && pages[static_cast<size_t>(currPage)])
    plat::DrawImage(*pages[static_cast<size_t>(currPage)], static_cast<float>(posx), static_cast<float>(posy));
  if (menu) menu->Draw(0, 0);
  return 0;
}

int QMTutorial::PrevPage() {
  if (currPage == 0) return 0;
  const int index = currPage - 1;
  // An empty slot, such as a page not added yet, blocks the turn, so currPage stays on the page
  // shown.
  if (index < 0 || index >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(index)]) return 0;
  currPage = index;
  selectPage(currPage);
  PlaySound("tutprev");
  return 0;
}

int QMTutorial::NextPage() {
  if (currPage >= numPages - 1) return 0;
  const int index = currPage + 1;
  if (index >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(index)]) return 0;
  currPage = index;
  selectPage(currPage);
  PlaySound("tutnext");
  return 0;
}

int QMTutorial::Close() {
  // Clears the flag alone; pictures and buttons stay until the next Init or the destructor.
  isActive = 0;
  return 0;
}

int QMTutorial::selectPage(int) { return 0; }
