// Drawing the Tri Peaks table: the deal in progress, the layout over the
// stock and the notices.
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/tabledisplays.h"
#include "table/tabletext.h"

void TGameModeTripeaks::DrawCardsAndStock() {
  if (Stock) Stock->Draw();
  DrawPlayingCards();
}

int TGameModeTripeaks::DrawPlayingCards() {
  if (!Cards) return 0;
  DrawLayoutCards(*Cards, LayoutDrawing());  // played cards fly at full size
  return 0;
}

int TGameModeTripeaks::DrawDealAnimation() {
  DrawDealInProgress(Cards.get(), DealNumber, TTripeaksStock::StockX, TTripeaksStock::StockY, Hint1Animation.get(),
                     Hint2Animation.get(), CardBackground);
  return 0;
}

int TGameModeTripeaks::DrawHelpMessage() {
  if (ShowHelpMessage == 1) DrawTableNotice(TableText("Tripeaks Information"), "helptextback2", 556, 545);
  DrawNoMovesLeft();
  return 0;
}
