// Pairing, hints, the bonus chain, drawing and saved games: declared here so
// the game runs end to end; each does nothing yet.
#include "modes/matching/gamemodematching.h"

int TGameModeMatching::CheckIfCardMarked(const TCard* card) const {
  return card && (card == MarkedCard1.get() || card == MarkedCard2.get()) ? 1 : 0;
}

int TGameModeMatching::CheckIfMatchingCards(const TCard* a, const TCard* b) const {
  return a && b && a != b && a->CardNumber == b->CardNumber ? 1 : 0;
}

int TGameModeMatching::Draw() { return 0; }
int TGameModeMatching::LoadGame(const std::string& /*path*/) { return 0; }
int TGameModeMatching::ResetHintTimer(int /*ms*/) { return 0; }
int TGameModeMatching::SaveGame(const std::string& /*path*/) { return 0; }
int TGameModeMatching::CheckBonusCounter() { return 0; }
int TGameModeMatching::CheckMatchCards(const std::shared_ptr<TCard>& /*card*/) { return 0; }
int TGameModeMatching::CreateHints() { return 0; }
std::shared_ptr<TCard> TGameModeMatching::DoesAnyCardMatch(const TCard& /*card*/) { return nullptr; }
int TGameModeMatching::DrawBonus() { return 0; }
int TGameModeMatching::DrawDealAnimation() { return 0; }
int TGameModeMatching::DrawHelpMessage() { return 0; }
int TGameModeMatching::DrawHint() { return 0; }
int TGameModeMatching::DrawPlayingCards() { return 0; }
int TGameModeMatching::DrawScorePopup() { return 0; }
int TGameModeMatching::EndBonus() { return 0; }
int TGameModeMatching::FlyMatchingCard(const std::shared_ptr<TCard>& /*card*/, int /*first*/) { return 0; }
std::unique_ptr<TMatchingHint> TGameModeMatching::GetRandomHint() { return nullptr; }
int TGameModeMatching::IsNextMatchBonus() const { return 0; }
int TGameModeMatching::LoadSaveGame(const std::string& /*path*/) { return 0; }
int TGameModeMatching::ManageBonus() { return 0; }
int TGameModeMatching::ManageHint() { return 0; }
int TGameModeMatching::ManageMovingCard(const std::shared_ptr<TCard>& /*card*/) { return 0; }
int TGameModeMatching::ManagePlayingCards() { return 0; }
int TGameModeMatching::ResetCurrentHint() { return 0; }
int TGameModeMatching::ResetHint() { return 0; }
int TGameModeMatching::StopHelpMessage() { return 0; }

int TMatchingHint::SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second) {
  FirstCard = std::move(first);
  SecondCard = std::move(second);
  return 0;
}
