#include "modes/matching/gamemodematching.h"

#include "audio/channelarray.h"
#include "common/gameclock.h"
#include "common/testreport.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "table/layoutdealtest.h"
#include "table/tabledisplays.h"

namespace {

constexpr int kMatchingMode = 3;

}  // namespace

TGameModeMatching::TGameModeMatching() = default;
TGameModeMatching::~TGameModeMatching() = default;

int TGameModeMatching::Rand(int lo, int hi) { return plat::Rand(lo, hi); }

// ---- Starting and ending ----

bool TGameModeMatching::Init(const std::string& layoutPath, int isCustom) {
  GamePlay.CurrentLevel = layoutPath;
  GamePlay.IsCustomLevel = isCustom;
  Clear();
  OriginalPuzzle.reset();  // deal the new layout, not the last game's snapshot
  // A shipped layout that cannot be read is damaged data and ends the game;
  // a player's own layout may have gone or been damaged: no deal then.
  if (isCustom) {
    if (!Cards->ReadCards(layoutPath, LayoutOffsetX, LayoutOffsetY)) return false;
  } else {
    Cards->LoadCards(layoutPath, LayoutOffsetX, LayoutOffsetY);
  }
  return Shuffle();
}

int TGameModeMatching::Clear() {
  Cards = std::make_unique<TCardList>();
  Stock = std::make_unique<TMatchingStock>();
  Stock->Clear();
  MarkedCard1.reset();
  MarkedCard2.reset();
  FadeOutAnimation.reset();
  HintList.reset();
  BonusCounter = 0;
  DropBonusDisplay();
  BonusAnimation.reset();
  CheckedEndBonus = 0;
  ClearUndoes();
  qmTimeStartClock();
  ResetScore();
  ShowHelpMessage = 1;
  return 0;
}

int TGameModeMatching::Reset() {
  if (!OriginalPuzzle) return 0;  // nothing dealt yet
  OriginalPuzzle->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  MarkedCard1.reset();
  MarkedCard2.reset();
  HintList.reset();
  Cards->UpdateCardsOnTop();
  Cards->UpdatePosition();
  qmTimeStartClock();
  BonusCounter = 0;
  DropBonusDisplay();
  BonusAnimation.reset();
  CheckedEndBonus = 0;
  ClearUndoes();
  states.Clear();
  ResetScore();
  ResetHint();
  FadeOutAnimation.reset();
  StartDealAnimation();
  ShowHelpMessage = 1;
  return 0;
}

TSolitaireHighScoreList* TGameModeMatching::GetHighscoreList() { return &GamePlay.HighscoreListMatching; }

int TGameModeMatching::IsGameFinished() {
  if (!BonusList.empty()) return 0;
  const bool empty = !Cards || Cards->IsEmpty();
  if (empty && CheckedEndBonus == 0) {
    CheckedEndBonus = 1;
    EndBonus();
  }
  if (BonusEndAnimation) return 0;
  if (!empty) return 0;
  BonusCounter = 0;
  BonusAnimation.reset();
  BonusEndAnimation.reset();
  CheckedEndBonus = 0;
  return 1;
}

// ---- The tick ----

int TGameModeMatching::Logic() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    ManageDealAnimation();
    // The stock key given while dealing does nothing, now or later.
    KeyHit(TMatchingStock::TurnKey);
    return 0;
  }
  if (states.disableButtons == 0) {
    ManageStock();
    ManagePlayingCards();
    ManageHint();
  } else {
    KeyHit(TMatchingStock::TurnKey);  // used up, as above
  }
  ManageAnimations();
  ManageScore();
  ManageBonus();
  ReportTable();
  return 0;
}

void TGameModeMatching::ReportTable() {
  if (!TestReportEnabled() || !Cards || !Stock) return;
  const auto value = [](const TCard& card) {
    return std::to_string(card.CardNumber) + ":" + std::to_string(card.CardSuit);
  };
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

int TGameModeMatching::ManageAnimations() {
  for (TAnimation* timer : {HintAnimation.get(), Hint1Animation.get(), Hint2Animation.get(),
                            StockSliderAnimation.get(), ScoreAnimation.get(), FadeOutAnimation.get()})
    if (timer) timer->Manage();
  if (states.stateFinished && !FadeOutAnimation) FadeOutAnimation = StartedPhases({500});
  return 0;
}

int TGameModeMatching::ManageStock() {
  if (Stock) Stock->Manage();
  return 0;
}

// ---- Score ----

int TGameModeMatching::ScorePlus(int x, int y) {
  GamePlay.ScoreAdder += PairPoints;
  ScorePoints = PairPoints;
  ScorePlusX = x;
  ScorePlusY = y;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

int TGameModeMatching::ScoreMinus(int points, int bonusMatch) {
  GamePlay.ScoreAdder += points;
  if (bonusMatch != 0) GamePlay.ScoreAdder -= BonusUndoExtra;
  ScorePoints = points;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

int TGameModeMatching::ManageScore() {
  GamePlay.ScoreStep();
  return 0;
}

int TGameModeMatching::ResetScore() {
  GamePlay.Score = 0;
  return 0;
}

// ---- Sounds ----

int TGameModeMatching::PlaySound(const char* name) {
  if (Game && Game->Channels) Game->Channels->PlayGameSound(sounds.Find(name), nullptr, 1.0f, 0.0f);
  return 0;
}

int TGameModeMatching::PlayBonusSound() { return PlaySound("bonus"); }
int TGameModeMatching::PlayBonusApplauseSound() { return PlaySound("applause2"); }
int TGameModeMatching::PlayClickSound() { return PlaySound("buttonclick2"); }
int TGameModeMatching::PlayDealSound() { return PlaySound("swish"); }
int TGameModeMatching::PlayHint1Sound() { return PlaySound("hint1"); }
int TGameModeMatching::PlayHint2Sound() { return PlaySound("hint2"); }
int TGameModeMatching::PlayInvalidSound() { return PlaySound("buttonclick2"); }
int TGameModeMatching::PlayValidSound() { return PlaySound("buttonclick3"); }

// ---- Registration ----

bool MatchingLayoutCanBeDealt(const TCardList& layout) {
  TGameModeMatching mode;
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
