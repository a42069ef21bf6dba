// Drawing the Klondike table, the score with its popups, and the sounds.
#include <vector>

#include "audio/channelarray.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"
#include "platform/gfx/draw.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "ui/button.h"

using klondike::Trunc;

namespace {

void DrawPicture(const char* name, float x, float y) {
  // An unknown name or a picture without an image draws nothing.
  const auto picture = images.Find(name);
  if (picture && picture->image) plat::DrawImage(*picture->image, x, y, 0);
}

void PlaySound(const char* name) {
  if (!Game || !Game->Channels) return;
  if (const auto sound = sounds.Find(name)) Game->Channels->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
}

}  // namespace

// Paints back to front, so the order of the calls decides what covers what: places, tableau,
// stock, dragged cards, popups. While the deal runs, only the places and the deal itself are
// drawn.
int TGameModeKlondike::Draw() {
  TAnimation* h1 = Hint1Animation.get();
  TAnimation* h2 = Hint2Animation.get();
  for (const auto& f : Foundation)
    if (f) f->DrawFoundationCard(DraggingCards.get(), this, h1, h2);
  DrawEmptyColumnCards();
  if (IsDealing()) {
    DrawDealAnimation();
    return 0;
  }
  DrawPlayingCards(1);
  if (Stock) Stock->Draw();
  if (DraggingCards && !(IsPauseMenuActive && IsPauseMenuActive())) DrawDraggingCards(*DraggingCards);
  if (states.stateFinished == 0) DrawHint();
  DrawScorePopup();
  if (states.stateFinished == 0) DrawHelpMessage();
  DrawAutoComplete();
  return 0;
}

int TGameModeKlondike::DrawEmptyColumnCards() {
  const TCard* dragged = DraggingCards && DraggingCards->First() ? DraggingCards->First().get() : nullptr;
  // While this animation runs, its ratio is the places' opacity; once it has finished they are not
  // drawn at all.
  if (FadeOutAnimation) {
    if (FadeOutAnimation->Finished) return 0;
    plat::SetAlpha(FadeOutAnimation->GetRatio());
  }
  for (const auto& place : EmptyColumnCard)
    if (place)
      place->DrawEmptyCard(Trunc(place->x), Trunc(place->y), 0, dragged, 0, 0, Hint1Animation.get(),
                           Hint2Animation.get());
  // Full opacity again, or everything drawn later would stay faded.
  plat::SetAlpha(1.0f);
  return 0;
}

int TGameModeKlondike::DrawPlayingCards(int flag) {
  (void)flag;
  TAnimation* h1 = Hint1Animation.get();
  TAnimation* h2 = Hint2Animation.get();
  std::vector<TCard*> flying;
  for (int i = 0; i < Cards.Count(); ++i) {
    TCard& card = Cards.At(i);
    // Cards in a drag are still in the tableau list; DrawDraggingCards paints them at the pointer
    // instead.
    if (card.Dragging) continue;
    if (card.IsMoving) {
      flying.push_back(&card);
      continue;
    }
    if (card.Opened) {
      // Lights up the card under the pointer or the one a drag could drop on; ManagePlayingCards
      // sets both indexes, and -1 matches no card.
      const int mo = i == LastPlayingCardMouseOverPosition || i == DraggingCardsOverPosition ? 1 : 0;
      card.DrawOpenedCard(mo, Trunc(card.x), Trunc(card.y), 0, 0, h1, h2);
    } else {
      card.DrawClosedCard(0, Trunc(card.x), Trunc(card.y), h1, h2, CardBackground);
    }
  }
  // Cards in flight pass over the resting tableau and never light up.
  for (TCard* card : flying) {
    if (card->Opened)
      card->DrawOpenedCard(0, Trunc(card->x), Trunc(card->y), 0, 0, h1, h2);
    else
      card->DrawClosedCard(0, Trunc(card->x), Trunc(card->y), h1, h2, CardBackground);
  }
  return 0;
}

// The offset is the lead card's place minus the point pressed: a card at x 300 pressed at 310
// gives -10, so a pointer at 400 draws it at 390. Each further card lies 20 lower, the gap used
// when a run is dropped.
int TGameModeKlondike::DrawDraggingCards(const TCardList& cards) {
  int y = qmouse.y + DraggingOffsetY;
  const int x = qmouse.x + DraggingOffsetX;
  for (const auto& card : cards) {
    card->DrawOpenedCard(0, x, y, 0, 0, Hint1Animation.get(), Hint2Animation.get());
    y += 20;
  }
  return 0;
}

int TGameModeKlondike::DrawHelpMessage() { return 0; }

int TGameModeKlondike::DrawHint() { return 0; }

int TGameModeKlondike::DrawAutoComplete() {
  if (AutoCompleteButton) AutoCompleteButton->Draw();
  return 0;
}

// The ratio sets the height: 1 is the phase's base line and 0 is 50 above it. Phase 1 takes its
// base 50 higher, so a popup with ScorePlusY 200 spans 200 to 150, then 150 to 100, where the
// ratio also serves as opacity.
int TGameModeKlondike::DrawScorePopup() {
  if (!ScoreAnimation || !ScoreAnimation->Active) return 0;
  const float r = ScoreAnimation->GetRatio();
  // Amounts other than 50, -60 and -20 have no picture and so show no popup.
  const char* minus = ScorePoints == -60 ? "scoreminus1" : ScorePoints == -20 ? "scoreminus2" : nullptr;
  if (ScoreAnimation->CurrentPhase == 0) {
    if (ScorePoints == 50)
      DrawPicture("scoreplus", static_cast<float>(ScorePlusX), PopupInsideFrame(ScorePlusY - 50.0f * (1.0f - r)));
    else if (minus)
      DrawPicture(minus, 225.0f, PopupInsideFrame(575.0f - 50.0f * (1.0f - r)));
  } else if (ScoreAnimation->CurrentPhase == 1) {
    plat::SetAlpha(r);
    if (ScorePoints == 50)
      DrawPicture("scoreplus", static_cast<float>(ScorePlusX),
                  PopupInsideFrame(ScorePlusY - 50.0f - 50.0f * (1.0f - r)));
    else if (minus)
      DrawPicture(minus, 225.0f, PopupInsideFrame(525.0f - 50.0f * (1.0f - r)));
    plat::SetAlpha(1.0f);
  }
  return 0;
}

// ---- The score ----

int TGameModeKlondike::StopHelpMessage() {
  ShowHelpMessage = 0;
  return 0;
}

// Points go to ScoreAdder, not straight to Score, and a new popup replaces one still showing.
// Tableau cards landing or dropped on a foundation get here before they leave the tableau, so
// those callers run CheckAutoComplete() again afterwards.
int TGameModeKlondike::ScorePlus(int x, int y) {
  GamePlay.ScoreAdder += 50;
  ScorePoints = 50;
  ScorePlusX = x;
  ScorePlusY = y;
  ScoreAnimation = TAnimation::Create(500, 0, 0, 0, 0);
  ScoreAnimation->AddPhase(500);
  ScoreAnimation->Start();
  CheckAutoComplete();
  return 0;
}

// Points arrive negative and are added as they are: -20 lowers ScoreAdder by 20.
int TGameModeKlondike::ScoreMinus(int points) {
  GamePlay.ScoreAdder += points;
  ScorePoints = points;
  ScoreAnimation = TAnimation::Create(500, 0, 0, 0, 0);
  ScoreAnimation->AddPhase(500);
  ScoreAnimation->Start();
  return 0;
}

int TGameModeKlondike::ManageScore() {
  GamePlay.ScoreStep();
  return 0;
}

int TGameModeKlondike::ResetScore() {
  GamePlay.Score = 0;
  return 0;
}

// ---- Sounds ----

int TGameModeKlondike::PlayDealSound() {
  PlaySound("swish");
  return 0;
}
int TGameModeKlondike::PlayMoveSound() {
  PlaySound("swish");
  return 0;
}
int TGameModeKlondike::PlayValidSound() {
  PlaySound("buttonclick3");
  return 0;
}
int TGameModeKlondike::PlayInvalidSound() {
  PlaySound("invalid");
  return 0;
}
int TGameModeKlondike::PlayHint1Sound() {
  PlaySound("hint1");
  return 0;
}
int TGameModeKlondike::PlayHint2Sound() {
  PlaySound("hint2");
  return 0;
}
