// Drawing the Tri Peaks table: the deal in progress, the layout over the
// stock, the score pop-up and the notices.
#include "core/game.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "table/tabletext.h"

int TGameModeTripeaks::Draw() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    DrawDealAnimation();
    return 0;
  }
  if (Stock) Stock->Draw();
  DrawPlayingCards();
  if (!states.stateFinished) DrawHint();
  DrawScorePopup();
  if (!states.stateFinished) DrawHelpMessage();
  DrawBonus();
  return 0;
}

int TGameModeTripeaks::DrawPlayingCards() {
  if (!Cards) return 0;
  TLayoutDrawing how;
  how.MouseOverIndex = LastPlayingCardMouseOverPosition;
  how.Hint1 = Hint1Animation.get();
  how.Hint2 = Hint2Animation.get();
  how.Design = CardBackground;
  how.Marked = [this](const TCard& card) { return CheckIfCardMarked(&card) != 0; };
  DrawLayoutCards(*Cards, how);  // played cards fly at full size
  return 0;
}

int TGameModeTripeaks::DrawDealAnimation() {
  DrawDealInProgress(Cards.get(), DealNumber, TTripeaksStock::StockX, TTripeaksStock::StockY, Hint1Animation.get(),
                     Hint2Animation.get(), CardBackground);
  return 0;
}

int TGameModeTripeaks::DrawHelpMessage() {
  if (ShowHelpMessage == 1) DrawTableNotice(TableText("Tripeaks Information"), "helptextback2", 556, 545);
  if (HintList && HintList->empty() && Cards && !Cards->IsEmpty())
    DrawTableNotice(TableText("No Moves Left"), "helptextback", 422, 410);
  return 0;
}

int TGameModeTripeaks::DrawScorePopup() {
  DrawScorePopupFor(ScoreAnimation.get(), ScorePoints, ScorePlusX, ScorePlusY);
  return 0;
}

// The cards draw their own hint overlays.
int TGameModeTripeaks::DrawHint() { return 0; }
