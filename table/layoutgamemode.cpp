/*
 * Runs what the layout games share, leaving the stock, the rules and the look of the table to
 * virtual methods of the derived game. Logic and Draw make the same split: a running deal shuts
 * out the rest, and after it a tick takes input and hints first, then timers, score and bonus.
 * Timed effects are owned TAnimation pointers, where null means not running. BonusCounter holds
 * the length of the run and decides when tokens fly and what EndBonus shows.
 */
#include "table/layoutgamemode.h"

#include <initializer_list>

#include "audio/channelarray.h"
#include "common/gameclock.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "graphics/particle.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/draw.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "table/savedgame_files.h"
#include "table/tabledisplays.h"
#include "table/tabletext.h"

namespace {

// A token's path step per tick on its way to the score point.
constexpr float kBonusTokenStep = 0.0075f;
constexpr int kBonusTokenPoints = 50;

}  // namespace

TLayoutGameMode::TLayoutGameMode(const TLayoutGameRules& rules) : rules_(rules) {}
TLayoutGameMode::~TLayoutGameMode() = default;

int TLayoutGameMode::Rand(int lo, int hi) { return plat::Rand(lo, hi); }

// ---- Starting again ----

void TLayoutGameMode::ClearPlayState() {
  MarkedCard1.reset();
  MarkedCard2.reset();
  // Left without a value rather than empty: an empty list means a search found nothing, which
  // brings up the notice in DrawNoMovesLeft and silences both hint sounds.
  HintList.reset();
  BonusCounter = 0;
  DropBonusDisplay();
  CheckedEndBonus = 0;
}

void TLayoutGameMode::RestartPlay() {
  qmTimeStartClock();
  ClearUndoes();
  states.Clear();
  ResetScore();
  ResetHint();
  // A finished fade makes BeginStockDrawing report the stock as not shown, so one left over would
  // hide the stock of the new deal.
  FadeOutAnimation.reset();
  StartDealAnimation();
  ShowHelpMessage = 1;
}

// Asking changes state. With the tokens gone and the layout empty, the first call runs EndBonus;
// if that starts a result display, the answer stays 0 until ManageBonus drops it, otherwise the
// same call gives 1. Null Cards counts as an empty layout.
int TLayoutGameMode::IsGameFinished() {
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

int TLayoutGameMode::Logic() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    ManageDealAnimation();
    // The stock key given while dealing does nothing, now or later.
    KeyHit(StockKey());
    return 0;
  }
  if (states.disableButtons == 0) {
    ManageStock();
    ManagePlayingCards();
    ManageHint();
  } else {
    KeyHit(StockKey());  // used up, as above
  }
  // These run with the buttons disabled too, so that fades and flying tokens still come to an end.
  ManageAnimations();
  ManageScore();
  ManageBonus();
  ReportTable();
  return 0;
}

int TLayoutGameMode::ManageAnimations() {
  for (TAnimation* timer : {HintAnimation.get(), Hint1Animation.get(), Hint2Animation.get(),
                            StockSliderAnimation.get(), ScoreAnimation.get(), FadeOutAnimation.get()})
    if (timer) timer->Manage();
  // The finished fade is kept: the pointer stops a second one from starting, and its Finished flag
  // keeps the stock hidden.
  if (states.stateFinished && !FadeOutAnimation) FadeOutAnimation = StartedPhases({500});
  return 0;
}

// ---- Hints ----

int TLayoutGameMode::ResetHintTimer(int ms) {
  ResetCurrentHint();
  ResetHint();
  // The timers end together. With ms 10000 the search comes at 10000; the first card's timer then
  // runs 500 + 4000 + 500, the second's starts at 10500 and runs 500 + 3500 + 500, and both end at
  // 15000 with the search timer.
  HintAnimation = StartedPhases({ms, 5000});
  Hint1Animation = StartedPhases({ms, 500, 4000, 500});
  Hint2Animation = StartedPhases({ms + 500, 500, 3500, 500});
  StockSliderAnimation = StartedPhases({ms, 500, 4000, 500});
  return 0;
}

int TLayoutGameMode::ManageHint() {
  if (Game && (Game->Paused || Game->Suspended)) return 0;
  // Phase 1 lasts many ticks; HasCreatedHints keeps the search, the random pick and the marking to
  // the first of them.
  if (HintAnimation && HintAnimation->Active && HintAnimation->CurrentPhase == 1 && HasCreatedHints == 0) {
    HasCreatedHints = 1;
    CreateHints();
    CurrentHint = GetRandomHint();
    if (CurrentHint) {
      TCard* first = CurrentHint->FirstCard.get();
      TCard* second = CurrentHint->SecondCard.get();
      if (first) MarkHint(*first, 1);
      if (second) MarkHint(*second, 2);
      MarkStockHint(first, second);
    }
  }
  if (HintAnimation && HintAnimation->Finished) {
    ResetCurrentHint();
    HintAnimation.reset();
  }
  const bool nothingFound = HintList && HintList->empty();
  if (Hint1Animation && !nothingFound && Hint1Animation->CurrentPhase == 1 && HasPlayedHint1Sound == 0) {
    HasPlayedHint1Sound = 1;
    PlayHint1Sound();
  }
  if (Hint2Animation && !nothingFound && Hint2Animation->CurrentPhase == 1 && HasPlayedHint2Sound == 0) {
    HasPlayedHint2Sound = 1;
    PlayHint2Sound();
  }
  return 0;
}

std::unique_ptr<TLayoutHint> TLayoutGameMode::GetRandomHint() {
  // Without this test the draw below would ask for a number from 0 to -1. The copy made here
  // shares the cards, so it outlives a reset of HintList.
  if (!HintList || HintList->empty()) return nullptr;
  const int pick = Rand(0, static_cast<int>(HintList->size()) - 1);
  const TLayoutHint& chosen = *(*HintList)[static_cast<size_t>(pick)];
  auto hint = std::make_unique<TLayoutHint>();
  hint->SetHint(chosen.FirstCard, chosen.SecondCard);
  return hint;
}

int TLayoutGameMode::ResetCurrentHint() {
  if (!CurrentHint) return 0;
  if (CurrentHint->FirstCard) CurrentHint->FirstCard->DoDrawHint = 0;
  if (CurrentHint->SecondCard) CurrentHint->SecondCard->DoDrawHint = 0;
  ClearStockHintMarks();
  return 0;
}

int TLayoutGameMode::ResetHint() {
  HintAnimation.reset();
  Hint1Animation.reset();
  Hint2Animation.reset();
  StockSliderAnimation.reset();
  HasCreatedHints = 0;
  HasPlayedHint1Sound = 0;
  HasPlayedHint2Sound = 0;
  return 0;
}

int TLayoutGameMode::DrawHint() { return 0; }

// ---- The bonus ----

int TLayoutGameMode::IsNextMatchBonus() const { return BonusCounter + 1 >= rules_.FirstBonusPlay ? 1 : 0; }

// Takes the run as already counted, while IsNextMatchBonus looks one play ahead. With
// FirstBonusPlay 3, a count of 2 makes the next play a bonus one, and counts of 3, 4 and 5 each
// send a token.
int TLayoutGameMode::CheckBonusCounter() {
  if (BonusCounter < rules_.FirstBonusPlay) return 0;
  auto token = std::make_unique<TBonusToken>();
  token->done = 0;
  token->Points = kBonusTokenPoints;
  token->X = BonusCardX;
  token->Y = BonusCardY;
  token->Bezier = std::make_unique<TBezier>();
  token->Bezier->Init(token->X, token->Y, 500, 150, 500, 150, ScorePointX, ScorePointY, kBonusTokenStep, 0, 0, 0);
  token->Particle = NewBonusFlyEffect();
  token->Particle->MoveTo(static_cast<float>(token->X), static_cast<float>(token->Y));
  token->Particle->LoopFX = true;
  BonusList.push_back(std::move(token));
  return 0;
}

int TLayoutGameMode::ManageBonus() {
  if (BonusEndAnimation) {
    BonusEndAnimation->Manage();
    // The result display runs for 2000, 1000 and 500 ms; the fireworks stop as its first phase
    // ends, before the text fades.
    if (BonusEndAnimation->CurrentPhase >= 1 && GamePlay.ShowVictoryParticles) GamePlay.ShowVictoryParticles = 0;
    if (BonusEndAnimation->Finished) BonusEndAnimation.reset();
  }
  ManageBonusWindow();
  for (auto it = BonusList.begin(); it != BonusList.end();) {
    TBonusToken& token = **it;
    float px = 0, py = 0;
    token.Bezier->MovePoint(px, py);
    token.X = static_cast<int>(px);
    token.Y = static_cast<int>(py);
    token.Particle->MoveTo(static_cast<float>(token.X), static_cast<float>(token.Y));
    const bool arrived = token.Bezier->t >= 1;
    // A landed token stays listed until its trail has finished, so done keeps its points and sound
    // from coming twice. IsGameFinished waits for the trail as well.
    if (arrived && token.done == 0) {
      token.done = 1;
      token.Particle->LoopFX = false;
      GamePlay.ScoreAdder += token.Points;
      PlayBonusSound();
    }
    if (arrived && token.done == 1 && token.Particle->Emitter[0].Finished())
      it = BonusList.erase(it);
    else
      ++it;
  }
  return 0;
}

int TLayoutGameMode::EndBonus() {
  if (BonusCounter >= rules_.FirstBonusPlay) {
    BonusEndAnimation = StartedPhases({2000, 1000, 500});
    // Only shown, since the tokens book the points themselves. With FirstBonusPlay 3, a run of 5
    // gives (5 - 2) * 50 = 150, one token each for plays 3, 4 and 5.
    BonusTotalPoints = (BonusCounter - (rules_.FirstBonusPlay - 1)) * kBonusTokenPoints;
    if (BonusCounter >= rules_.ApplauseRun) {
      PlayBonusApplauseSound();
      VictoryParticles = std::make_unique<TParticleList>();
      GamePlay.ShowVictoryParticles = 1;
    }
  }
  BonusCounter = 0;
  return 0;
}

void TLayoutGameMode::DropBonusDisplay() {
  // A long run's fireworks end with its display.
  if (BonusEndAnimation) GamePlay.ShowVictoryParticles = 0;
  BonusEndAnimation.reset();
}

int TLayoutGameMode::DrawBonus() {
  if (BonusEndAnimation) {
    // The backdrop and the text fade out together in the last phase.
    const float alpha = BonusEndAnimation->CurrentPhase == 2 ? BonusEndAnimation->GetRatio() : 1.0f;
    DrawTableNotice(WithNumber(TableText("Bonus Points"), BonusTotalPoints), "helptextback", 556, 545, alpha);
  }
  if (BonusCounter >= rules_.FirstBonusPlay)
    DrawTableNotice(WithNumber(TableText("Bonus Counter"), BonusCounter), "helptextback", 556, 545);
  for (const auto& token : BonusList) token->Particle->Render(Delta, true);
  return 0;
}

// ---- Drawing ----

int TLayoutGameMode::Draw() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    DrawDealAnimation();
    return 0;
  }
  DrawCardsAndStock();
  if (!states.stateFinished) DrawHint();
  DrawScorePopup();
  if (!states.stateFinished) DrawHelpMessage();
  DrawBonus();
  return 0;
}

TLayoutDrawing TLayoutGameMode::LayoutDrawing() const {
  TLayoutDrawing how;
  how.MouseOverIndex = LastPlayingCardMouseOverPosition;
  // The timer pointers are borrowed and Marked captures this, so the result is for drawing at
  // once, not for keeping past a reset of the timers.
  how.Hint1 = Hint1Animation.get();
  how.Hint2 = Hint2Animation.get();
  how.Design = CardBackground;
  how.Marked = [this](const TCard& card) { return CheckIfCardMarked(&card) != 0; };
  return how;
}

void TLayoutGameMode::DrawNoMovesLeft() const {
  if (HintList && HintList->empty() && Cards && !Cards->IsEmpty())
    DrawTableNotice(TableText("No Moves Left"), "helptextback", 422, 410);
}

int TLayoutGameMode::DrawScorePopup() {
  DrawScorePopupFor(ScoreAnimation.get(), ScorePoints, ScorePlusX, ScorePlusY);
  return 0;
}

// ---- Score ----

int TLayoutGameMode::ScorePlus(int x, int y) {
  GamePlay.ScoreAdder += rules_.PlayPoints;
  ScorePoints = rules_.PlayPoints;
  ScorePlusX = x;
  ScorePlusY = y;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

// points is added as it stands, so an amount taken back must come in negative: -50 with bonusMatch
// set lowers ScoreAdder by 100, yet the pop-up shows -50. It appears where the last ScorePlus put
// it.
int TLayoutGameMode::ScoreMinus(int points, int bonusMatch) {
  GamePlay.ScoreAdder += points;
  if (bonusMatch != 0) GamePlay.ScoreAdder -= BonusUndoExtra;
  ScorePoints = points;
  ScoreAnimation = StartedPhases({500, 500});
  return 0;
}

int TLayoutGameMode::ManageScore() {
  GamePlay.ScoreStep();
  return 0;
}

int TLayoutGameMode::ResetScore() {
  GamePlay.Score = 0;
  return 0;
}

// ---- Sounds ----

int TLayoutGameMode::PlaySound(const char* name) {
  if (Game && Game->Channels) Game->Channels->PlayGameSound(sounds.Find(name), nullptr, 1.0f, 0.0f);
  return 0;
}

int TLayoutGameMode::PlayBonusSound() { return PlaySound("bonus"); }
int TLayoutGameMode::PlayBonusApplauseSound() { return PlaySound("applause2"); }
int TLayoutGameMode::PlayDealSound() { return PlaySound("swish"); }
int TLayoutGameMode::PlayHint1Sound() { return PlaySound("hint1"); }
int TLayoutGameMode::PlayHint2Sound() { return PlaySound("hint2"); }
int TLayoutGameMode::PlayValidSound() { return PlaySound("buttonclick3"); }

// ---- Saved games ----

int TLayoutGameMode::WriteGameFile(const std::string& path, const char* extension,
                                   const std::function<std::string()>& encode) {
  // An empty message means success. encode is captured by reference, so the lambda may be called
  // only while this method runs.
  lastFileMessage_ = WriteProfileSave(path, extension, [this, &encode] {
    // No card is written in mid-air: the flights land first, as they would.
    LandAllFlights();
    return encode();
  });
  return lastFileMessage_.empty() ? 1 : 0;
}

void TLayoutGameMode::TakeSavedFrame(int32_t elapsed, int32_t score) {
  // Makes the present time minus TimeClock equal elapsed again: at 100000 with 30000 played, the
  // clock starts at 70000.
  TimeClock = qmTimeSub(plat::MilliSecs(), elapsed);
  GamePlay.Score = score;
}

// ---- The stocks ----

TStockDrawing BeginStockDrawing(const TLayoutGameMode* mode) {
  TStockDrawing how;
  if (!mode) return how;
  how.Hint1 = mode->Hint1Animation.get();
  how.Hint2 = mode->Hint2Animation.get();
  how.Design = mode->CardBackground;
  // A finished game fades the stock out, then no longer shows it.
  if (TAnimation* fade = mode->FadeOutAnimation.get()) {
    how.Shown = !fade->Finished;
    // Alpha is set only while the fade runs; once it has finished, the caller must go by Shown and
    // draw nothing.
    if (how.Shown) plat::SetAlpha(fade->GetRatio());
  }
  return how;
}

// The slider is not looked at here; that is up to the caller. Unmarked cards are counted too, so
// first is a place in the whole pile, and marked cards share one spot, the later drawn over the
// earlier.
void DrawRaisedHintCards(const TCardList& pile, int first, int x, int y, const TLayoutGameMode& mode) {
  int i = 0;
  for (const std::shared_ptr<TCard>& card : pile) {
    const int index = i++;
    if (index >= first && card->DoDrawHint)
      card->DrawOpenedCard(0, x, y, 0, 0, mode.Hint1Animation.get(), mode.Hint2Animation.get());
  }
}
