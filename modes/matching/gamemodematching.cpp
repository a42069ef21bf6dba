/*
 * Starts, restarts and reports a Matching game, and registers it with the program. Init clears the
 * mode, reads the layout into Cards and lets Shuffle deal it; Reset instead puts back
 * OriginalPuzzle, the snapshot kept from the deal. MatchingLayoutCanBeDealt runs the same
 * generator on a mode of its own, so the game in play is not touched.
 */
#include "modes/matching/gamemodematching.h"

#include "common/gameclock.h"
#include "common/testreport.h"
#include "table/gameplay.h"
#include "table/layoutdealtest.h"

namespace {

constexpr int kMatchingMode = 3;

// A chain sends tokens from its third pair on; eight pairs or more earn
// applause and fireworks.
constexpr TLayoutGameRules kMatchingRules{TGameModeMatching::PairPoints, 3, 8};

}  // namespace

TGameModeMatching::TGameModeMatching() : TLayoutGameMode(kMatchingRules) {}
TGameModeMatching::~TGameModeMatching() = default;

// ---- Starting and ending ----

bool TGameModeMatching::Init(const std::string& layoutPath, int isCustom) {
  GamePlay.CurrentLevel = layoutPath;
  GamePlay.IsCustomLevel = isCustom;
  Clear();
  OriginalPuzzle.reset();  // deal the new layout, not the last game's snapshot
  // A shipped layout that cannot be read is damaged data and ends the game;
  // a player's own layout may have gone or been damaged: no deal then.
  if (isCustom) {
    // Clear has run by now, so on a false return the former game's cards, stock and undo list are
    // already gone.
    if (!Cards->ReadCards(layoutPath, LayoutOffsetX, LayoutOffsetY, TLayoutOrigin::Player)) return false;
  } else {
    Cards->LoadCards(layoutPath, LayoutOffsetX, LayoutOffsetY);
  }
  return Shuffle();
}

// Leaves OriginalPuzzle alone, since Reset and Shuffle build on it; Init drops it itself. The new
// stock's GameMode is not set here but in Shuffle and Reset.
int TGameModeMatching::Clear() {
  Cards = std::make_unique<TCardList>();
  Stock = std::make_unique<TMatchingStock>();
  Stock->Clear();
  FadeOutAnimation.reset();
  ClearPlayState();
  BonusAnimation.reset();
  ClearUndoes();
  qmTimeStartClock();
  ResetScore();
  ShowHelpMessage = 1;
  return 0;
}

int TGameModeMatching::Reset() {
  if (!OriginalPuzzle) return 0;  // nothing dealt yet
  // The snapshot goes back first, because the lines on Stock and Cards below must work on the
  // restored table.
  OriginalPuzzle->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  ClearPlayState();
  BonusAnimation.reset();
  Cards->UpdateCardsOnTop();
  Cards->UpdatePosition();
  RestartPlay();
  return 0;
}

TSolitaireHighScoreList* TGameModeMatching::GetHighscoreList() { return &GamePlay.HighscoreListMatching; }

int TGameModeMatching::IsGameFinished() {
  if (TLayoutGameMode::IsGameFinished() == 0) return 0;
  BonusAnimation.reset();
  return 1;
}

// ---- The tick ----

int TGameModeMatching::StockKey() const { return TMatchingStock::TurnKey; }

void TGameModeMatching::ReportTable() {
  if (!TestReportEnabled() || !Cards || !Stock) return;
  const auto value = [](const TCard& card) {
    return std::to_string(card.CardNumber) + ":" + std::to_string(card.CardSuit);
  };
  // A card of number 7 and suit 2 at x 120.6, y 80 becomes 7:2:120:80, since the casts drop the
  // fraction. Cards in flight are left out, so a flight does not send a line on every tick.
  std::string layout;
  for (const auto& card : *Cards) {
    if (card->IsMoving) continue;
    if (!layout.empty()) layout += " ";
    layout += value(*card) + ":" + std::to_string(static_cast<int>(card->x)) + ":" +
              std::to_string(static_cast<int>(card->y));
  }
  const auto open = [&value](const std::shared_ptr<TCard>& card) {
    return card && card->CardNumber != 0 && !card->IsMoving ? value(*card) : std::string("-");
  };
  std::string now = layout + "\t" + open(Stock->StockCard1) + "\t" + open(Stock->StockCard2);
  if (now == reportedTable_) return;
  reportedTable_ = now;
  TestReport({"matching-table", layout, open(Stock->StockCard1), open(Stock->StockCard2)});
}

int TGameModeMatching::ManageStock() {
  if (Stock) Stock->Manage();
  return 0;
}

// ---- Sounds ----

int TGameModeMatching::PlayClickSound() { return PlaySound("buttonclick2"); }
int TGameModeMatching::PlayInvalidSound() { return PlaySound("buttonclick2"); }

// ---- Registration ----

bool MatchingLayoutCanBeDealt(const TCardList& layout) {
  TGameModeMatching mode;
  // Clear makes the Cards and Stock that GenerateCards uses without testing for null; only a clone
  // of the layout is changed.
  mode.Clear();
  *mode.Cards = layout.Clone();
  mode.Cards->SetAsEmptyCards();
  mode.Cards->UpdatePosition();
  return mode.GenerateCards(1) != 0;
}

void RegisterMatchingMode() {
  TGamePlay::RegisterGameMode(kMatchingMode, [] { return std::make_unique<TGameModeMatching>(); });
  SetLayoutDealTest(MatchingLayoutCanBeDealt);
}
