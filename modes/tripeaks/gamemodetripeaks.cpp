#include "modes/tripeaks/gamemodetripeaks.h"

#include "audio/channelarray.h"
#include "common/gameclock.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"

void RegisterTripeaksMode() {
  TGamePlay::RegisterGameMode(4, [] { return std::make_unique<TGameModeTripeaks>(); });
}

TGameModeTripeaks::TGameModeTripeaks() = default;
TGameModeTripeaks::~TGameModeTripeaks() = default;

int TGameModeTripeaks::Rand(int lo, int hi) { return plat::Rand(lo, hi); }

// ---- Starting and ending ----

bool TGameModeTripeaks::Init(const std::string& layoutPath, int isCustom) {
  GamePlay.CurrentLevel = layoutPath;
  GamePlay.IsCustomLevel = isCustom;
  Clear();
  OriginalPuzzle.reset();  // deal the new layout, not the last game's snapshot
  // A shipped layout that cannot be read is damaged data and ends the game;
  // a player's own layout may have gone or been damaged: no deal then.
  if (isCustom) {
    if (!Cards->ReadCards(layoutPath, LayoutOffsetX, LayoutOffsetY)) {
      Cards->SetAsEmptyCards();
      return false;
    }
  } else {
    Cards->LoadCards(layoutPath, LayoutOffsetX, LayoutOffsetY);
  }
  if (Shuffle()) return true;
  Cards->SetAsEmptyCards();  // undealt: the caller tells the player
  return false;
}

int TGameModeTripeaks::Clear() {
  Cards = std::make_unique<TCardList>();
  Stock = std::make_unique<TTripeaksStock>();
  Stock->GameMode = this;  // its owner, whichever game is current
  Stock->Clear();
  MarkedCard1.reset();
  MarkedCard2.reset();
  FadeOutAnimation.reset();
  HintList.reset();
  BonusCounter = 0;
  DropBonusDisplay();
  CheckedEndBonus = 0;
  ClearUndoes();
  qmTimeStartClock();
  ResetScore();
  ShowHelpMessage = 1;
  return 0;
}

int TGameModeTripeaks::Reset() {
  if (!OriginalPuzzle) return 0;  // nothing dealt yet
  OriginalPuzzle->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  MarkedCard1.reset();
  MarkedCard2.reset();
  HintList.reset();
  UpdateCardsOnTop();
  Cards->UpdatePosition();
  qmTimeStartClock();
  BonusCounter = 0;
  DropBonusDisplay();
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

TSolitaireHighScoreList* TGameModeTripeaks::GetHighscoreList() { return &GamePlay.HighscoreListTripeaks; }

int TGameModeTripeaks::IsGameFinished() {
  if (!BonusList.empty()) return 0;
  const bool empty = !Cards || Cards->IsEmpty();
  if (empty && CheckedEndBonus == 0) {
    CheckedEndBonus = 1;
    EndBonus();
  }
  if (BonusEndAnimation) return 0;
  if (!empty) return 0;
  BonusCounter = 0;
  BonusEndAnimation.reset();
  CheckedEndBonus = 0;
  return 1;
}

// ---- The tick ----

int TGameModeTripeaks::Logic() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    ManageDealAnimation();
    // The stock key given while dealing does nothing, now or later.
    KeyHit(TTripeaksStock::DrawKey);
    return 0;
  }
  if (states.disableButtons == 0) {
    ManageStock();
    ManagePlayingCards();
    ManageHint();
  } else {
    KeyHit(TTripeaksStock::DrawKey);  // used up, as above
  }
  ManageAnimations();
  ManageScore();
  ManageBonus();
  return 0;
}

int TGameModeTripeaks::ManageAnimations() {
  for (TAnimation* timer : {HintAnimation.get(), Hint1Animation.get(), Hint2Animation.get(),
                            StockSliderAnimation.get(), ScoreAnimation.get(), FadeOutAnimation.get()})
    if (timer) timer->Manage();
  if (states.stateFinished && !FadeOutAnimation) FadeOutAnimation = StartedPhases({500});
  return 0;
}

// ---- Score ----

int TGameModeTripeaks::ScorePlus(int x, int y) {
  GamePlay.ScoreAdder += PlayPoints;
  ScorePoints = PlayPoints;
  ScorePlusX = x;
  ScorePlusY = y;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

int TGameModeTripeaks::ScoreMinus(int points, int bonusMatch) {
  GamePlay.ScoreAdder += points;
  if (bonusMatch != 0) GamePlay.ScoreAdder -= BonusUndoExtra;
  ScorePoints = points;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

int TGameModeTripeaks::ManageScore() {
  GamePlay.ScoreStep();
  return 0;
}

int TGameModeTripeaks::ResetScore() {
  GamePlay.Score = 0;
  return 0;
}

// ---- Sounds ----

namespace {

int PlaySound(const char* name) {
  if (Game && Game->Channels) Game->Channels->PlayGameSound(sounds.Find(name), nullptr, 1.0f, 0.0f);
  return 0;
}

}  // namespace

int TGameModeTripeaks::PlayBonusSound() { return PlaySound("bonus"); }
int TGameModeTripeaks::PlayBonusApplauseSound() { return PlaySound("applause2"); }
int TGameModeTripeaks::PlayDealSound() { return PlaySound("swish"); }
int TGameModeTripeaks::PlayHint1Sound() { return PlaySound("hint1"); }
int TGameModeTripeaks::PlayHint2Sound() { return PlaySound("hint2"); }
int TGameModeTripeaks::PlayInvalidSound() { return PlaySound("invalid"); }
int TGameModeTripeaks::PlayValidSound() { return PlaySound("buttonclick3"); }
