// The player's side of Matching: picking and pairing free cards and their
// flights to the score, the hints and the "No Moves Left" search, the bonus
// chain with its tokens, and the drawing of the table.
#include <vector>

#include "common/gamelink.h"
#include "core/game.h"
#include "core/qmmouse.h"
#include "graphics/particle.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/victoryparticles.h"
#include "modes/matching/gamemodematching.h"
#include "platform/gfx/draw.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "table/tablelinks.h"
#include "table/tabletext.h"

namespace {

int Truncated(float v) { return static_cast<int>(v); }

// An open stock card that can take part in a pair: the blank cards flying
// home during a recycle never can.
std::shared_ptr<TCard> Pairable(const std::shared_ptr<TCard>& card) {
  return card && card->CardNumber != 0 ? card : nullptr;
}

// A pair made within this time of the last one adds to the chain.
constexpr int kBonusWindowMs = 4000;
constexpr float kPairFlightStep = 0.01f;

}  // namespace

// ---- Selection and pairing ----

int TGameModeMatching::CheckIfCardMarked(const TCard* card) const {
  // The null test comes first because an empty mark also yields a null pointer: without it a
  // missing card would count as marked.
  return card && (card == MarkedCard1.get() || card == MarkedCard2.get()) ? 1 : 0;
}

// Only the number decides, so two suits of one number pair. The a != b test keeps a card from
// matching itself, which DoesAnyCardMatch relies on when it searches the list that holds the card.
int TGameModeMatching::CheckIfMatchingCards(const TCard* a, const TCard* b) const {
  return a && b && a != b && a->CardNumber == b->CardNumber ? 1 : 0;
}

int TGameModeMatching::ManagePlayingCards() {
  LastPlayingCardMouseOverPosition = -1;
  if (!Cards) return 0;
  TCardList* layout = Cards.get();
  // A card that lands leaves the pile: walk a copy of the order.
  const std::vector<std::shared_ptr<TCard>> walk(layout->begin(), layout->end());
  for (size_t k = 0; k < walk.size(); ++k) {
    const std::shared_ptr<TCard>& card = walk[k];
    if (Cards.get() != layout) break;  // the table was replaced under the walk
    const int index = layout->IndexOf(card.get(), static_cast<int>(k));
    // An earlier step of this walk can take out cards still to come: pairing calls AddUndo, which
    // lands the flights, so the copy may hold cards the layout no longer has.
    if (index < 0) continue;
    if (card->IsMoving) {
      ManageMovingCard(card);
      continue;
    }
    card->Manage();
    // The pointer is tested only where it can matter (a face-up card, or a
    // free one clicked): most of a dealt table is neither.
    if (card->Opened && card->IsMouseOver()) LastPlayingCardMouseOverPosition = index;
    if (card->HasCardsOnTop == 0 && qmouse.LeftClick() == 1 && card->IsMouseOver()) CheckMatchCards(card);
  }
  return 0;
}

// The first click marks a card, a second click on it leaves the mark, and a card of another number
// takes the mark over. Only a pair returns 1. The layout's walk and the stock's open places both
// send their clicks here.
int TGameModeMatching::CheckMatchCards(const std::shared_ptr<TCard>& card) {
  if (!MarkedCard1) {
    MarkedCard1 = card;
    PlayClickSound();
    return 0;
  }
  MarkedCard2 = card;
  if (MarkedCard2 == MarkedCard1) {
    MarkedCard2.reset();
    return 0;
  }
  if (!CheckIfMatchingCards(MarkedCard1.get(), MarkedCard2.get())) {
    PlayInvalidSound();
    MarkedCard1 = card;
    MarkedCard2.reset();
    return 0;
  }
  PlayValidSound();
  StopHelpMessage();
  // The snapshot has to come before anything changes: it needs both cards at their places, and it
  // asks whether the match is a bonus before BonusCounter rises.
  AddUndo(UndoPoints);
  BonusCardX = qmouse.x;
  BonusCardY = qmouse.y;
  ++BonusCounter;
  CheckBonusCounter();
  const std::shared_ptr<TCard> first = MarkedCard1, second = MarkedCard2;
  // Only the card flown with 1 scores when it lands, so a pair is booked once.
  FlyMatchingCard(first, 1);
  FlyMatchingCard(second, 0);
  // The flight must be started first: ProcessMatchedCard puts a clone carrying that flight into
  // MovingCards and stops the original. A layout card is not in the stock and flies from within
  // Cards.
  if (Stock && Stock->Cards.Contains(first.get())) Stock->ProcessMatchedCard(first);
  if (Stock && Stock->Cards.Contains(second.get())) Stock->ProcessMatchedCard(second);
  MarkedCard1.reset();
  MarkedCard2.reset();
  return 1;
}

int TGameModeMatching::FlyMatchingCard(const std::shared_ptr<TCard>& card, int first) {
  card->IsMoving = 1;
  card->AnimationType = first ? 1 : 2;
  card->TempValue = card->RotationAngle;
  card->Bezier = std::make_shared<TBezier>();
  // Both control points lie on the score, so the card leaves fast and slows down as it arrives.
  card->Bezier->Init(Truncated(card->x), Truncated(card->y), ScorePointX, ScorePointY, ScorePointX, ScorePointY,
                     ScorePointX, ScorePointY, kPairFlightStep, 0, 0, 0);
  return 0;
}

int TGameModeMatching::ManageMovingCard(const std::shared_ptr<TCard>& card) {
  if (!card->Bezier) {
    card->IsMoving = 0;
    return 0;
  }
  float px = 0, py = 0;
  card->Bezier->MovePoint(px, py);
  card->x = px;
  card->y = py;
  const float t = card->Bezier->t;
  const int kind = card->AnimationType;
  // The tilt fades in step with the path: from an angle of 20, t = 0.25 leaves 15 and t = 1 leaves
  // 0.
  if ((kind == 1 || kind == 2) && card->TempValue != 0) card->RotationAngle = card->TempValue - card->TempValue * t;
  if (t < 1) return 0;
  card->x = card->Bezier->dx;
  card->y = card->Bezier->dy;
  card->IsMoving = 0;
  card->Bezier.reset();
  if (kind == 1) ScorePlus(Truncated(card->x), Truncated(card->y));
  // Only paired cards leave the table. The order counts: covers are recounted once the card is
  // gone, cards now free are opened from that count, and the hints read the open cards last.
  if ((kind == 1 || kind == 2) && Cards) {
    card->Kill();
    Cards->UpdatePosition();
    Cards->UpdateCardsOnTop();
    Cards->UpdateSetOpenedIfNoCardsOnTop();
    CreateHints();
  }
  return 0;
}

// ---- Hints ----

void TGameModeMatching::MarkStockHint(const TCard* first, const TCard* second) {
  if (Stock)
    for (const auto& open : {Stock->StockCard1, Stock->StockCard2})
      if (open && (SameCard(*open, first) || SameCard(*open, second))) MarkHint(*open, 1);
}

void TGameModeMatching::ClearStockHintMarks() {
  if (Stock) {
    if (Stock->StockCard1) Stock->StockCard1->DoDrawHint = 0;
    if (Stock->StockCard2) Stock->StockCard2->DoDrawHint = 0;
  }
}

int TGameModeMatching::CreateHints() {
  // The list is built afresh, so no entry outlives the position it was made for. A layout pair
  // enters it twice, since each open card looks up its own partner.
  HintList.emplace();
  auto append = [this](const std::shared_ptr<TCard>& first, const std::shared_ptr<TCard>& second) {
    auto hint = std::make_unique<TMatchingHint>();
    hint->SetHint(first, second);
    HintList->push_back(std::move(hint));
  };
  const std::shared_ptr<TCard> open1 = Stock ? Pairable(Stock->StockCard1) : nullptr;
  const std::shared_ptr<TCard> open2 = Stock ? Pairable(Stock->StockCard2) : nullptr;
  if (open1 && open2 && CheckIfMatchingCards(open1.get(), open2.get())) append(open1, open2);
  if (!Cards) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards) {
    if (!c->Opened) continue;
    if (open1 && CheckIfMatchingCards(open1.get(), c.get())) append(open1, c);
    if (open2 && CheckIfMatchingCards(open2.get(), c.get())) append(open2, c);
    if (std::shared_ptr<TCard> m = DoesAnyCardMatch(*c)) append(m, c);
  }
  // Only when nothing open pairs does the search go through the whole stock, face-down cards
  // included, for partners of the open layout cards.
  if (!HintList->empty() || !Stock) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards)
    if (c->Opened)
      if (std::shared_ptr<TCard> s = Stock->DoesAnyCardMatch(*c)) append(s, c);
  return 0;
}

std::shared_ptr<TCard> TGameModeMatching::DoesAnyCardMatch(const TCard& card) {
  if (!Cards) return nullptr;
  for (const std::shared_ptr<TCard>& other : *Cards)
    if (other->Opened && CheckIfMatchingCards(&card, other.get())) return other;
  return nullptr;
}

// ---- The bonus chain ----

int TGameModeMatching::CheckBonusCounter() {
  // Each match starts the window again, so matches at 0, 3 and 6 seconds make a chain of three,
  // though together they take longer than 4000 ms.
  BonusAnimation = StartedPhases({kBonusWindowMs});
  return TLayoutGameMode::CheckBonusCounter();
}

void TGameModeMatching::ManageBonusWindow() {
  if (!BonusAnimation) return;
  BonusAnimation->Manage();
  if (BonusAnimation->Finished) {
    EndBonus();
    BonusAnimation.reset();
    BonusCounter = 0;
  }
}

// ---- Drawing ----

void TGameModeMatching::DrawCardsAndStock() {
  DrawPlayingCards();
  if (Stock) Stock->Draw();
}

int TGameModeMatching::DrawPlayingCards() {
  if (!Cards) return 0;
  TLayoutDrawing how = LayoutDrawing();
  // A pair flying to the score shrinks on its way.
  how.FlightScale = [](const TCard& card) {
    const bool shrinking = card.AnimationType == 1 || card.AnimationType == 2;
    // At t = 0.25 the card has 0.75 of its size; without a path it is taken as arrived and gets
    // scale 0.
    return shrinking ? 1 - (card.Bezier ? card.Bezier->t : 1.0f) : 1.0f;
  };
  DrawLayoutCards(*Cards, how);
  return 0;
}

int TGameModeMatching::DrawDealAnimation() {
  DrawDealInProgress(Cards.get(), DealNumber, TMatchingStock::PileX, TMatchingStock::PileY, Hint1Animation.get(),
                     Hint2Animation.get(), CardBackground);
  return 0;
}

int TGameModeMatching::DrawHelpMessage() {
  if (ShowHelpMessage) DrawTableNotice(TableText("Matching Information"), "helptextback", 556, 545);
  DrawNoMovesLeft();
  return 0;
}

int TGameModeMatching::StopHelpMessage() {
  ShowHelpMessage = 0;
  return 0;
}
