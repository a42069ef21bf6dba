/*
 * Lets the player build a card layout with the mouse: a left click adds a card, a right click
 * removes an open one, and sideways moves with Ctrl held turn the next card. Logic changes Cards
 * and calls UpdatedCards after each change, so that the open state that removal, drawing and
 * IsLayoutValid read is current. The click, the bounds test and the preview share Rotation,
 * UseGrid and the turning state, and so must agree on where the card lies. Saving and loading are
 * done by TGameGUI, which works on Cards directly.
 */
#include "table/gamemodeeditor.h"

#include "common/ccimages.h"
#include "common/textdraw.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "platform/gfx/collision.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "table/layoutdealtest.h"
#include "table/layoutfile.h"
#include "table/tabletext.h"
#include "ui/dialog.h"
#include "ui/dialogtextinput.h"
#include "ui/gamefonts.h"

namespace {

constexpr uint32_t kBoundsLayer = 1;  // the layer the card tests use too; cleared before use

// 162 and 163 are the Windows key codes of the left and right Ctrl keys, 160 and 161 those of the
// Shift keys.
bool CtrlDown() { return KeyDown(162) || KeyDown(163); }
bool ShiftDown() { return KeyDown(160) || KeyDown(161); }

int Whole(float v) { return LayoutCoordinate(v, 0); }

}  // namespace

TGameModeEditor::TGameModeEditor() = default;
TGameModeEditor::~TGameModeEditor() = default;

bool TGameModeEditor::Init(const std::string& layoutPath, int isCustom) {
  (void)layoutPath;
  (void)isCustom;
  Clear();
  return false;
}

// Also makes the list on first use; TGameGUI calls it for that before it loads into or saves from
// Cards.
int TGameModeEditor::Clear() {
  if (!Cards) Cards = std::make_unique<TCardList>();
  Cards->Clear();
  return 0;
}

int TGameModeEditor::Logic() {
  if (!Cards) Clear();
  // A click in the tick Ctrl comes up is a left click again: the bounds test
  // must see that the turning has ended, or it would pass any place untested.
  const bool ctrl = CtrlDown();
  if (!ctrl) IsRotating = 0;

  if (states.disableButtons == 0) {
    ManageCards();
    // The bounds test takes the pointer snapped in the same way as the point stored below, so what
    // is tested is what is placed. With MaxLayoutCards on the table the click has no effect.
    if (qmouse.LeftClick() == 1 && IsCardWithinBounds() == 1 && Cards->Count() < MaxLayoutCards) {
      int x = qmouse.x, y = qmouse.y;
      if (UseGrid == 1) {
        x = GetGridX(x);
        y = GetGridY(y);
      }
      Cards->AddNew(x, y, images.Find("cardback1"), 1, 1, 0, Rotation);
      UpdatedCards();
    }
  }

  if (ctrl) {
    // The point is taken only in the first tick of a turn; later ticks keep it, so the preview
    // stays put while the mouse moves to turn it.
    if (IsRotating == 0) {
      OrgRotationX = qmouse.x;
      OrgRotationY = qmouse.y;
    }
    IsRotating = 1;
    CurrentRotationX = qmouse.x;
    const float step = ShiftDown() ? 1.0f : 10.0f;
    // Only the direction of the move counts, not its length: going from x 300 to 301 or to 340 in
    // one tick adds the same 10 degrees, or 1 with Shift.
    if (LastRotationX < CurrentRotationX) Rotation += step;
    if (LastRotationX > CurrentRotationX) Rotation -= step;
    // Passing an end jumps to the other end and drops the remainder: 355 + 10 = 365 becomes 0, not
    // 5. The angle stays within 0 to 360, both included.
    if (Rotation > 360) Rotation = 0;
    if (Rotation < 0) Rotation = 360;
    LastRotationX = CurrentRotationX;
  }

  // Set last, so a change of Shift affects placing from the next tick on, while the drawing that
  // follows already shows it.
  UseGrid = ShiftDown() ? 0 : 1;
  return 0;
}

// Removes at most one card per click, the first open one in list order under the pointer; covered
// cards cannot be removed.
int TGameModeEditor::ManageCards() {
  if (!Cards || qmouse.RightClick() != 1) return 0;
  for (const auto& card : *Cards) {
    if (card->Opened == 1 && card->IsMouseOver()) {
      const std::shared_ptr<TCard> keep = card;  // Kill takes it out of the list being visited
      keep->Kill();
      UpdatedCards();
      // The loop has to end here, since the removal changed the list it is walking.
      return 0;
    }
  }
  return 0;
}

int TGameModeEditor::UpdatedCards() {
  if (!Cards) return 0;
  // The order matters: whether a card is open is worked out from the cards on top of it, which
  // this call brings up to date.
  Cards->UpdateCardsOnTop();
  Cards->UpdateOpenedBasedOnCardsOnTop();
  return 0;
}

// Rounds down to a multiple of GridSize: if that were 10, 47 would give 47 - 7 = 40. GridSize must
// not be 0.
int TGameModeEditor::GetGridX(int x) { return x - x % GridSize; }
int TGameModeEditor::GetGridY(int y) { return y - y % GridSize; }

int TGameModeEditor::GetPositionX() const {
  if (IsRotating == 1) return OrgRotationX;
  return UseGrid == 1 ? GetGridX(qmouse.x) : qmouse.x;
}

int TGameModeEditor::GetPositionY() const {
  if (IsRotating == 1) return OrgRotationY;
  return UseGrid == 1 ? GetGridY(qmouse.y) : qmouse.y;
}

bool TGameModeEditor::FitsInPlayArea(int x, int y) const {
  // Without the image there is no shape to test, so no place counts as fitting.
  if (!CardBackground1Image) return false;
  const float rotation = plat::GetRotation();
  // The collision calls use the current rotation, so the border rectangles are entered unturned
  // and only the card is tested at its angle. The caller's rotation is put back at the end.
  plat::SetRotation(0);
  plat::ResetCollisions(kBoundsLayer);
  // Everything outside the play area, as four rectangles.
  plat::CollideRect(0, 0, ScreenWidth, AreaTop, 0, kBoundsLayer);
  plat::CollideRect(0, 0, AreaLeft, ScreenHeight, 0, kBoundsLayer);
  plat::CollideRect(AreaRight, 0, ScreenWidth, ScreenHeight, 0, kBoundsLayer);
  plat::CollideRect(0, AreaBottom, ScreenWidth, ScreenHeight, 0, kBoundsLayer);
  plat::SetRotation(Rotation);
  const bool touches = !plat::CollideImage(*CardBackground1Image, x, y, 0, kBoundsLayer).empty();
  plat::SetRotation(rotation);
  return !touches;
}

int TGameModeEditor::IsCardWithinBounds() const {
  // During a turn the preview stays visible even at angles that would cross the border; the place
  // is tested again once the turning has ended.
  if (IsRotating == 1) return 1;
  return FitsInPlayArea(GetPositionX(), GetPositionY()) ? 1 : 0;
}

// Returns 0 for a usable layout, else the number of the first rule broken. TGameGUI uses it as an
// index into its table of messages, so a new code needs an entry there. Seven cards give 7 % 2 = 1
// and so code 1, before the open cards are counted or a deal is tried.
int TGameModeEditor::IsLayoutValid() const {
  if (!Cards || Cards->IsEmpty() || Cards->Count() % 2 != 0) return 1;
  int free = 0;
  for (const auto& card : *Cards)
    if (card->Opened == 1 && ++free == 2) break;
  if (free < 2) return 2;
  return LayoutCanBeDealt(*Cards) ? 0 : 3;
}

// ---- Drawing ----

int TGameModeEditor::Draw() {
  DrawBounds();
  DrawPlayingCards(1);
  if (IsCardWithinBounds() == 1) {
    int x = IsRotating == 1 ? OrgRotationX : qmouse.x;
    int y = IsRotating == 1 ? OrgRotationY : qmouse.y;
    if (UseGrid == 1) {
      x = GetGridX(x);
      y = GetGridY(y);
    }
    if (const TImage* back = images.FindTImage("cardback" + std::to_string(CardBackground))) {
      plat::SetAlpha(1);
      plat::SetRotation(Rotation);
      plat::DrawImage(*back, static_cast<float>(x), static_cast<float>(y));
      // Back to 0, or the text and whatever else is drawn next would be turned as well.
      plat::SetRotation(0);
    }
  }
  DrawTextMessage();
  return 0;
}

int TGameModeEditor::DrawBounds() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.5f);
  plat::SetColor(0, 0, 0);
  const float w = static_cast<float>(ScreenWidth), h = static_cast<float>(ScreenHeight);
  plat::DrawRect(0, 0, w, AreaTop);
  plat::DrawRect(0, AreaBottom, w, h);
  // The side strips span just the height between the top and bottom ones: the black is half
  // transparent, and overlapping strips would show darker corners.
  plat::DrawRect(0, AreaTop, AreaLeft, AreaBottom - AreaTop);
  plat::DrawRect(AreaRight, AreaTop, w, AreaBottom - AreaTop);
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  ccDrawRectOutline(AreaLeft, AreaTop, AreaRight - AreaLeft, AreaBottom - AreaTop);
  return 0;
}

int TGameModeEditor::DrawPlayingCards(int showMouseOver) {
  if (!Cards) return 0;
  // List order is drawing order, so a card added later covers an earlier one.
  for (const auto& card : *Cards) {
    if (card->Opened)
      card->DrawOpenedCard(showMouseOver, Whole(card->x), Whole(card->y), 0, 0, nullptr, nullptr);
    else
      card->DrawClosedCard(0, Whole(card->x), Whole(card->y), nullptr, nullptr, CardBackground);
  }
  return 0;
}

int TGameModeEditor::DrawTextMessage() {
  const TImageFont* font = FontCalibri25.get();
  auto text = [font](const std::string& s, float x, float y) { qmDrawMultiLineText(s, x, y, font, 1, 1, 1, 0); };
  if (!FileName.empty()) text(TableText("Current File") + FileName, -1, 445);
  // The card count centred under the layout's name; the two help lines in
  // the smaller font, so that they keep clear of the wooden frame.
  text(TableText("Editor Message 1") + std::to_string(Cards ? Cards->Count() : 0), -1, 480);
  qmDrawMultiLineText(TableText("Editor Message 2"), -1, 530, FontCalibri20.get(), 1, 1, 1, 0);
  plat::SetImageFont(font);
  text(TableText("Angle Field") + std::to_string(static_cast<int>(Rotation)), 25, 445);
  // With the grid on and no turn under way, these are the snapped coordinates a new card would
  // get, not the raw pointer.
  text("X: " + std::to_string(GetPositionX()), 25, 470);
  text("Y: " + std::to_string(GetPositionY()), 25, 495);
  return 0;
}
