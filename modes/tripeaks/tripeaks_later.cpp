// What the table drawing, the hints and the streak bonus add to Tri Peaks.
// They come in later steps; until then they do nothing, but for the two
// pieces of the streak the plays and undo rely on: a draw or an undo ends the
// streak (its counter back to 0), and a play is a bonus play from the fifth
// of its streak on.
#include "modes/tripeaks/gamemodetripeaks.h"

int TGameModeTripeaks::Draw() { return 0; }
int TGameModeTripeaks::DrawBonus() { return 0; }
int TGameModeTripeaks::DrawDealAnimation() { return 0; }
int TGameModeTripeaks::DrawHelpMessage() { return 0; }
int TGameModeTripeaks::DrawHint() { return 0; }
int TGameModeTripeaks::DrawPlayingCards() { return 0; }
int TGameModeTripeaks::DrawScorePopup() { return 0; }

int TGameModeTripeaks::CheckBonusCounter() { return 0; }
int TGameModeTripeaks::ManageBonus() { return 0; }

int TGameModeTripeaks::EndBonus() {
  BonusCounter = 0;
  return 0;
}

int TGameModeTripeaks::IsNextMatchBonus() const { return BonusCounter + 1 >= 5 ? 1 : 0; }

int TGameModeTripeaks::CreateHints() { return 0; }
std::unique_ptr<TTripeaksHint> TGameModeTripeaks::GetRandomHint() { return nullptr; }
int TGameModeTripeaks::ManageHint() { return 0; }
int TGameModeTripeaks::ResetCurrentHint() { return 0; }
int TGameModeTripeaks::ResetHint() { return 0; }
int TGameModeTripeaks::ResetHintTimer(int ms) {
  (void)ms;
  return 0;
}
