// Tri Peaks hints: after a quiet spell they point at a play onto the waste
// card or, when there is none, at the stock card nearest the top that would
// make one.
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/tabledisplays.h"

void TGameModeTripeaks::MarkStockHint(const TCard* first, const TCard* second) {
  const std::shared_ptr<TCard> waste = Stock ? Stock->StockCard1 : nullptr;
  if (waste && (SameCard(*waste, first) || SameCard(*waste, second))) MarkHint(*waste, 1);
}

void TGameModeTripeaks::ClearStockHintMarks() {
  if (Stock && Stock->StockCard1) Stock->StockCard1->DoDrawHint = 0;
}

int TGameModeTripeaks::CreateHints() {
  HintList.emplace();
  auto append = [this](const std::shared_ptr<TCard>& first, const std::shared_ptr<TCard>& second) {
    auto hint = std::make_unique<TTripeaksHint>();
    hint->SetHint(first, second);
    HintList->push_back(std::move(hint));
  };
  if (!Cards) return 0;
  const std::shared_ptr<TCard> waste = Stock ? Stock->StockCard1 : nullptr;
  if (waste)
    for (const std::shared_ptr<TCard>& c : *Cards)
      if (c->Opened && CheckIfMatchingCards(waste.get(), c.get())) append(waste, c);
  if (!HintList->empty() || !Stock) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards)
    if (c->Opened)
      if (std::shared_ptr<TCard> s = Stock->DoesAnyCardMatch(*c)) append(s, c);
  if (HintList->empty()) return 0;
  // Only the stock card nearest the top is shown; on a tie the first found.
  size_t best = 0;
  for (size_t i = 1; i < HintList->size(); ++i)
    if ((*HintList)[i]->FirstCard->Position > (*HintList)[best]->FirstCard->Position) best = i;
  std::unique_ptr<TTripeaksHint> kept = std::move((*HintList)[best]);
  HintList->clear();
  HintList->push_back(std::move(kept));
  return 0;
}
