#include "modes/tripeaks/gamemodetripeaks.h"

#include "common/gameclock.h"
#include "table/gameplay.h"

void RegisterTripeaksMode() {
  TGamePlay::RegisterGameMode(4, [] { return std::make_unique<TGameModeTripeaks>(); });
}

namespace {

// A streak sends tokens from its fifth play on; ten plays or more earn
// applause and fireworks.
constexpr TLayoutGameRules kTripeaksRules{TGameModeTripeaks::PlayPoints, 5, 10};

}  // namespace

TGameModeTripeaks::TGameModeTripeaks() : TLayoutGameMode(kTripeaksRules) {}
TGameModeTripeaks::~TGameModeTripeaks() = default;

// ---- Starting and ending ----

bool TGameModeTripeaks::Init(const std::string& layoutPath, int isCustom) {
  GamePlay.CurrentLevel = layoutPath;
  GamePlay.IsCustomLevel = isCustom;
  Clear();
  OriginalPuzzle.reset();  // deal the new layout, not the last game's snapshot
  // A shipped layout that cannot be read is damaged data and ends the game;
  // a player's own layout may have gone or been damaged: no deal then.
  if (isCustom) {
    if (!Cards->ReadCards(layoutPath, LayoutOffsetX, LayoutOffsetY, TLayoutOrigin::Player)) {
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
  FadeOutAnimation.reset();
  ClearPlayState();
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
  ClearPlayState();
  UpdateCardsOnTop();
  Cards->UpdatePosition();
  RestartPlay();
  return 0;
}

TSolitaireHighScoreList* TGameModeTripeaks::GetHighscoreList() { return &GamePlay.HighscoreListTripeaks; }

// ---- The tick ----

int TGameModeTripeaks::StockKey() const { return TTripeaksStock::DrawKey; }

// ---- Sounds ----

int TGameModeTripeaks::PlayInvalidSound() { return PlaySound("invalid"); }
