/*
 * Builds a column of buttons, lays them out as a group and gathers their input into ClickedName
 * and MouseOverName. NextY holds the place of the next button and moves down with each addition;
 * the menu's sounds and shadow settings are handed to a button as it is added, so they must be set
 * first. SetX and SetY measure the buttons' real edges and shift them all by one amount, which
 * keeps the spacing. Each tick Manage refreshes the two names, and Clicked and MouseOver then
 * compare against them.
 */
#include "ui/menu.h"

#include <algorithm>

#include "audio/gamesound.h"
#include "common/canvas.h"
#include "common/errors.h"
#include "common/stringhelpers.h"
#include "graphics/gfxmath.h"
#include "graphics/graphicshost.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/mousepointer.h"
#include "ui/uihost.h"

using gfx::TruncInt;

TMenu::TMenu() = default;
TMenu::~TMenu() = default;

std::unique_ptr<TMenu> TMenu::Create(const std::string& mouseOverSound, const std::string& clickSound, float nx,
                                     float ny, int gap) {
  auto menu = std::make_unique<TMenu>();
  menu->Init(mouseOverSound, clickSound, nx, ny, gap);
  return menu;
}

int TMenu::Init(const std::string& mouseOverSound, const std::string& clickSound, float nx, float ny, int gap) {
  Items.clear();
  x = nx;
  y = ny;
  Gap = gap;
  AddGap = 0;
  h = 0;
  NextY = TruncInt(ny);
  MouseOverName.clear();
  ClickedName.clear();
  // An empty name loads nothing, so a second Init with empty names keeps the earlier sounds.
  if (!mouseOverSound.empty()) SoundMouseOver = TGameSound::Create(UiHost().SoundPath() + mouseOverSound + SoundExt, 0);
  if (!clickSound.empty()) SoundClick = TGameSound::Create(UiHost().SoundPath() + clickSound + SoundExt, 0);
  return 0;
}

int TMenu::Kill() {
  // AddNew hands out shared pointers, so a button can outlive the list; each is therefore killed
  // explicitly.
  for (auto& b : Items) b->Kill();
  Items.clear();
  return 0;
}

// ---- Making and finding buttons ----

std::shared_ptr<TButton> TMenu::AddNew(const std::string& image, const std::string& mouseOverImage,
                                       const std::string& name, int frameW, int frameH, int frames) {
  auto b = DoAddNew(image, mouseOverImage, name, frameW, frameH, frames);
  IncreaseHeight(*b);
  return b;
}

// Adds a button without moving NextY, which lets AddPair put two buttons at the same height.
std::shared_ptr<TButton> TMenu::DoAddNew(const std::string& image, const std::string& mouseOverImage,
                                         const std::string& name, int frameW, int frameH, int frames) {
  auto b = std::make_shared<TButton>();
  b->UseMenuPath = 1;
  b->Load(image, mouseOverImage, "", "", frameW, frameH, frames);
  b->CentreX(NextY);
  b->SoundMouseOver = SoundMouseOver;
  b->SoundClick = SoundClick;
  b->SetShadow(Shadow, ShadowX, ShadowY, ShadowAlpha);
  // An empty name keeps the one the button already has; AddPair puts its prefix in front of that.
  if (!name.empty()) b->SetName(name);
  Items.push_back(b);
  return b;
}

int TMenu::IncreaseHeight(const TButton& button) {
  // NextY always gains the gap, but h counts gaps only between buttons. Starting at 100 with Gap
  // 10, two buttons of 40 move NextY to 150 and 200, and h to 40 and 90.
  NextY += button.h + Gap;
  h += button.h + (AddGap ? Gap : 0);
  AddGap = 1;
  return 0;
}

std::shared_ptr<TButton> TMenu::AddQuick(const std::string& image, const std::string& name) {
  return AddNew(image, image + "MO", name, 0, 0, 1);
}

// For "play" this looks for "play_disabled.png" and "play_down.png" next to the button's pictures
// and skips whichever is not there.
std::shared_ptr<TButton> TMenu::AddQuickAuto(const std::string& image, const std::string& name) {
  auto b = AddQuick(image, name);
  if (ccFileExists(b->GetPath() + image + "_disabled" + ".png")) b->LoadDisabled(image + "_disabled");
  if (ccFileExists(b->GetPath() + image + "_down" + ".png")) b->LoadMouseClick(image + "_down", 200);
  return b;
}

int TMenu::AddPair(const std::string& left, const std::string& right, int gap, const std::string& namePrefix) {
  auto a = DoAddNew(left, left + "MO", "", 0, 0, 1);
  auto b = DoAddNew(right, right + "MO", "", 0, 0, 1);
  if (!namePrefix.empty()) {
    a->SetName(namePrefix + a->name);
    b->SetName(namePrefix + b->name);
  }
  // With the left button at 300, 120 wide, and a gap of 20, the right one goes to 440.
  b->x = a->x + static_cast<float>(a->w + gap);
  // The pair counts as one row, as high as its taller button.
  IncreaseHeight(a->h > b->h ? *a : *b);
  return 0;
}

// Only the searched name is put in capitals, so a button is found only if its own name is already
// in capitals. Of several buttons with the same name the first one added is returned.
std::shared_ptr<TButton> TMenu::FindButton(const std::string& name) const {
  const std::string key = ccUpper(name);
  for (const auto& b : Items)
    if (b->name == key) return b;
  return nullptr;
}

// ---- Layout ----

int TMenu::StoreOriginalCoords() {
  for (auto& b : Items) b->StoreOriginalCoords();
  OX = x;
  OY = y;
  return 0;
}

int TMenu::SetX(float nx) {
  // Buttons may have been moved one by one since x was set, so the real left edge is measured
  // first. Buttons at 100 and 150 with nx 40 both move by -60, to 40 and 90.
  CalcLeft();
  for (auto& b : Items) b->MoveBy(nx - x, 0);
  x = nx;
  return 0;
}

int TMenu::SetY(float ny) {
  CalcTop();
  for (auto& b : Items) b->MoveBy(0, ny - y);
  y = ny;
  return 0;
}

int TMenu::SetPairX(const std::string& leftName, const std::string& rightName, int nx) {
  auto a = FindButton(leftName);
  auto b = FindButton(rightName);
  // Both buttons are needed; with one missing the layout is left alone.
  if (!a || !b) return 0;
  // The distance must be taken before a->x is overwritten. It is a whole number of pixels, so the
  // right button keeps its own fraction.
  const int d = TruncInt(static_cast<float>(nx) - a->x);
  a->x = static_cast<float>(nx);
  b->x += static_cast<float>(d);
  return 0;
}

int TMenu::ScaleMenu(float sx, float sy) {
  for (auto& b : Items) {
    b->ScaleX = sx;
    b->ScaleY = sy;
    // Starts from the stored ox and oy, not from the current position, so repeated calls do not
    // add up: with the menu at 100, ox 300 and sx 0.5 the result is 200 every time.
    b->x = x + (b->ox - x) * sx;
    b->y = y + (b->oy - y) * sy;
  }
  return 0;
}

int TMenu::CalcCoords() {
  CalcLeft();
  return CalcTop();
}

int TMenu::CalcLeft() {
  // A start value beyond the positions expected on screen. An empty menu keeps it, until SetX
  // writes the wanted x over it.
  x = 10000.0f;
  for (const auto& b : Items)
    if (b->x < x) x = b->x;
  return 0;
}

int TMenu::CalcTop() {
  y = 10000.0f;
  for (const auto& b : Items)
    if (b->y < y) y = b->y;
  return 0;
}

int TMenu::CalcWidth() {
  int left = 10000, right = -10000;
  for (const auto& b : Items) {
    left = std::min(left, TruncInt(b->x));
    right = std::max(right, TruncInt(b->x + static_cast<float>(b->w)));
  }
  // With no buttons the start values remain and the width comes out as -20000, so the result means
  // something only for a filled menu.
  w = right - left;
  return w;
}

int TMenu::CalcHeight() {
  int top = 10000, bottom = -10000;
  for (const auto& b : Items) {
    top = std::min(top, TruncInt(b->y));
    bottom = std::max(bottom, TruncInt(b->y + static_cast<float>(b->h)));
  }
  // Replaces the height that was added up while the buttons were created with the one they really
  // span now.
  h = bottom - top;
  return h;
}

int TMenu::CentreHoriz() {
  CalcWidth();
  return SetX(static_cast<float>((kCanvasWidth - w) / 2));
}

int TMenu::CentreVert() {
  CalcHeight();
  return SetY(static_cast<float>((kCanvasHeight - h) / 2));
}

int TMenu::Centre() {
  CentreHoriz();
  return CentreVert();
}

int TMenu::MakeColumn(int gap) {
  // The running total grows before each button is placed, so each top lies
  // that button's own height plus the gap below the previous top.
  float t = 0;
  for (auto& b : Items) {
    t += static_cast<float>(b->h + gap);
    b->MoveBy(0 - b->x, t - b->y);
  }
  // The offset in front of the first button does not matter, since Centre measures the group's
  // edges and shifts it as a whole.
  return Centre();
}

// The same scheme sideways: two buttons 100 wide with a gap of 10 get lefts of 110 and 220 before
// they are centred.
int TMenu::MakeRow(int gap) {
  float t = 0;
  for (auto& b : Items) {
    t += static_cast<float>(b->w + gap);
    b->MoveBy(t - b->x, 0 - b->y);
  }
  return Centre();
}

// ---- Appearance ----

int TMenu::SetButtonCaptionRoundCoords(int round, int roundX, int roundY) {
  for (auto& b : Items)
    if (b->Caption) {
      b->Caption->RoundCoords = round;
      b->Caption->RoundXCoord = roundX;
      b->Caption->RoundYCoord = roundY;
    }
  return 0;
}

// Affects only buttons added afterwards. ResetShadow changes only the existing ones, and
// ChangeShadow does both.
int TMenu::SetShadow(int on, float sx, float sy, float alpha) {
  Shadow = on;
  ShadowX = sx;
  ShadowY = sy;
  ShadowAlpha = alpha;
  return 0;
}

int TMenu::ResetShadow(int on, float sx, float sy, float alpha) {
  for (auto& b : Items) b->SetShadow(on, sx, sy, alpha);
  return 0;
}

int TMenu::ChangeShadow(int on, float sx, float sy, float alpha) {
  ResetShadow(on, sx, sy, alpha);
  return SetShadow(on, sx, sy, alpha);
}

int TMenu::SetAlpha(float alpha) {
  for (auto& b : Items) b->Alpha = alpha;
  return 0;
}

int TMenu::Precache() {
  for (auto& b : Items) b->Precache();
  return 0;
}

// ---- Per tick and per frame ----

int TMenu::ClearMouseClick() {
  for (auto& b : Items) {
    b->Clicked = 0;
    b->MouseClickCounter = 0;
  }
  return 0;
}

int TMenu::ClearMouseOver() {
  for (auto& b : Items) b->MouseOver = 0;
  return 0;
}

int TMenu::ClearGlow() {
  for (auto& b : Items) b->Glow = 0;
  return 0;
}

int TMenu::ClearScale() {
  for (auto& b : Items) b->ScaleOnMO = 1.0f;
  return 0;
}

int TMenu::ClearStates() {
  ClearGlow();
  ClearMouseClick();
  ClearMouseOver();
  return ClearScale();
}

int TMenu::Clicked(const std::string& name) {
  if (ccUpper(name) != ClickedName) return 0;
  // With ClearClickedName on, the first matching question uses up the click, and a second one in
  // the same tick gets 0.
  if (ClearClickedName) ClickedName.clear();
  return 1;
}

int TMenu::MouseOver(const std::string& name) {
  if (ccUpper(name) != MouseOverName) return 0;
  if (ClearMouseOverName) MouseOverName.clear();
  return 1;
}

int TMenu::ManageNoSound(float offsetX, float offsetY) {
  // The flag lasts for this one call and makes Manage use the silent variant for each button.
  NoSound = 1;
  const int r = Manage(offsetX, offsetY);
  NoSound = 0;
  return r;
}

int TMenu::Manage(float offsetX, float offsetY) {
  // This return and the next come before the names are cleared, so both names keep their last
  // values while the menu takes no input. The result 0 tells the caller that the buttons were not
  // managed.
  if (UiHost().ScreenFading() || AcceptInput == 0) {
    ManageFixedGlowOnly();
    return 0;
  }
  if (GameMouse().Active == 0) return 0;
  MouseOverName.clear();
  ClickedName.clear();
  for (auto& b : Items) {
    b->offx = offsetX;
    b->offy = offsetY;
    if (NoSound)
      b->ManageNoSound();
    else
      b->Manage();
    // Where buttons overlap, the later one wins, which matches Draw: it paints in the same order,
    // so the later button lies on top.
    if (b->MouseOver == 1) MouseOverName = b->name;
    if (b->Clicked == 1) ClickedName = b->name;
  }
  return 1;
}

int TMenu::ManageFixedGlowOnly() {
  for (auto& b : Items)
    if (b->FixedGlowOnMO == 1) b->ManageGlow();
  return 0;
}

int TMenu::ManageScaleOnMO() {
  for (auto& b : Items) b->ManageScaleOnMO();
  return 0;
}

int TMenu::Draw(float offsetX, float offsetY) {
  for (auto& b : Items) {
    // Manage writes the same two fields, so give both calls the same offsets to keep the buttons
    // where the player sees them.
    b->offx = offsetX;
    b->offy = offsetY;
    b->Draw();
  }
  return 0;
}
