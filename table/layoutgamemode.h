#pragma once
// What the two layout games, Matching and Tri Peaks, have in common: a layout
// of overlapping cards dealt out with an animation, hints that light up after
// a quiet spell with their two sounds and the stock slider, a bonus of tokens
// flying to the score with its result shown when it ends, the score pop-up
// and its step, and the tick that runs all of it. Each game keeps its own
// stock, its snapshots and every rule that differs: which cards play, where a
// hint points, when a bonus starts and how the table is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "graphics/bezier.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "table/cardlist.h"
#include "table/gamemode.h"

struct TLayoutDrawing;

// One bonus token on its way to the score: its path, its trail of particles,
// the points it brings and where it is now. The mode fills and moves it.
class TBonusToken {
 public:
  std::unique_ptr<TBezier> Bezier;
  std::unique_ptr<TSprellParticleFX> Particle;
  int32_t Points = 0;
  int32_t X = 0, Y = 0;
  int32_t done = 0;
};

// One hint: two cards that make a play together (either may lie in the
// stock). The record only refers to cards.
class TLayoutHint {
 public:
  std::shared_ptr<TCard> FirstCard;
  std::shared_ptr<TCard> SecondCard;

  int SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second) {
    FirstCard = std::move(first);
    SecondCard = std::move(second);
    return 0;
  }
};

// The figures in which the two games' scoring and bonus differ.
struct TLayoutGameRules {
  int PlayPoints = 50;     // what a pair or a play scores
  int FirstBonusPlay = 0;  // the run length from which each play sends a token
  int ApplauseRun = 0;     // the run length whose end earns applause and fireworks
};

class TLayoutGameMode : public TGameMode {
 public:
  std::unique_ptr<TCardList> Cards;
  std::shared_ptr<TCard> MarkedCard1;
  std::shared_ptr<TCard> MarkedCard2;
  int32_t ShowHelpMessage = 0;
  int32_t LastPlayingCardMouseOverPosition = -1;
  int32_t BonusCounter = 0;
  int32_t BonusCardX = 0, BonusCardY = 0;
  std::vector<std::unique_ptr<TBonusToken>> BonusList;
  std::unique_ptr<TAnimation> BonusEndAnimation;
  int32_t BonusTotalPoints = 0;
  int32_t CheckedEndBonus = 0;
  std::unique_ptr<TAnimation> FadeOutAnimation;
  int32_t DoingDealAnimation = 0;
  int32_t StartedDeal = 0;
  int32_t DealNumber = -1;
  int32_t DealAnimationFinished = 0;
  std::unique_ptr<TAnimation> ScoreAnimation;
  int32_t ScorePoints = 0;
  int32_t ScorePlusX = -1, ScorePlusY = -1;
  std::optional<std::vector<std::unique_ptr<TLayoutHint>>> HintList;
  std::unique_ptr<TLayoutHint> CurrentHint;
  std::unique_ptr<TAnimation> HintAnimation;
  int32_t HasCreatedHints = 0;
  int32_t HasPlayedHint1Sound = 0, HasPlayedHint2Sound = 0;
  std::unique_ptr<TAnimation> Hint1Animation, Hint2Animation;
  std::unique_ptr<TAnimation> StockSliderAnimation;

  explicit TLayoutGameMode(const TLayoutGameRules& rules);
  ~TLayoutGameMode() override;

  // ---- The game-mode operations both games share ----
  // The deal animation draws alone; else the game's table, then the hint,
  // the score pop-up, the notices and the bonus.
  int Draw() override;
  // 1 once the layout is empty, every token has landed and the bonus result
  // has been shown (the end of a run is booked the first time it is empty).
  int IsGameFinished() override;
  // While dealing only the deal runs and the stock key is used up; else the
  // stock, the layout and the hint (when the buttons are enabled), then the
  // timers, the score step and the bonus.
  int Logic() override;
  // The hint shown and its timers dropped, the timers started anew: the hint
  // search after ms, its two sounds and the stock slider.
  int ResetHintTimer(int ms) override;
  const std::string& LastFileMessage() const override { return lastFileMessage_; }

  // ---- What each game fills in ----
  virtual int CheckIfCardMarked(const TCard* card) const = 0;
  virtual int CreateHints() = 0;
  virtual int ClearUndoes() = 0;
  virtual int DrawDealAnimation() = 0;
  virtual int DrawHelpMessage() = 0;
  // Brings every card in the air to where it is going, as its own flight
  // would; the deal animation is left to run.
  virtual int LandAllFlights() = 0;
  virtual int ManageDealAnimation() = 0;
  virtual int ManagePlayingCards() = 0;
  virtual int ManageStock() = 0;
  virtual int PlayInvalidSound() = 0;
  virtual int StartDealAnimation() = 0;

  // ---- Hints ----
  int DrawHint();  // the cards draw their own hint overlays
  // Once the search timer reaches its second phase: the hints found, one of
  // them picked and its cards marked; the sounds at their timers' phases
  // (none when the search found nothing). Nothing while the game is paused.
  int ManageHint();
  // A copy of a hint picked at random, or null when there is none.
  std::unique_ptr<TLayoutHint> GetRandomHint();
  // Clears the hint marks of the hint shown and of the stock's open cards.
  int ResetCurrentHint();
  // Drops the hint timers and the flags of what they did.
  int ResetHint();

  // ---- The bonus ----
  // 1 when the next play would send a token.
  int IsNextMatchBonus() const;
  // Sends a token from (BonusCardX, BonusCardY) once the run is long enough.
  virtual int CheckBonusCounter();
  // The result display's timer, then the tokens' flights; a token that
  // arrives books its points and plays the bonus sound.
  int ManageBonus();
  // Ends the run: one long enough shows its result (and a very long one
  // earns applause and fireworks).
  virtual int EndBonus();
  // Drops the run's result on show, and with it the fireworks of a long run
  // (a new deal, a restart or a reshuffle shows no old result).
  void DropBonusDisplay();
  int DrawBonus();

  // ---- Score ----
  int DrawScorePopup();
  int ManageAnimations();
  int ManageScore();
  int ResetScore();
  // Books what a bonus undo takes back (BonusUndoExtra more with bonusMatch).
  int ScoreMinus(int points, int bonusMatch);
  // Books a play's points and shows them at (x, y).
  int ScorePlus(int x, int y);

  // ---- Sounds ----
  int PlayBonusSound();
  int PlayBonusApplauseSound();
  int PlayDealSound();
  int PlayHint1Sound();
  int PlayHint2Sound();
  int PlayValidSound();

  // Every random draw of the deal, the play-outs and the hints comes through
  // here (the game's generator); tests script it.
  virtual int Rand(int lo, int hi);

  static constexpr int BonusUndoExtra = 50;
  static constexpr int ScorePointX = 615, ScorePointY = 50;

 protected:
  // The game's table as it lies: the layout and the stock, in its order.
  virtual void DrawCardsAndStock() = 0;
  // The stock key (D), used up while it may not act.
  virtual int StockKey() const = 0;
  // Marks the stock's cards that belong to the hint shown (first and second
  // are the hint's cards, either may be null).
  virtual void MarkStockHint(const TCard* first, const TCard* second) = 0;
  // Clears the hint marks of the stock's open cards.
  virtual void ClearStockHintMarks() = 0;
  // A step of the tick between the bonus result and the tokens; Matching's
  // chain window runs there.
  virtual void ManageBonusWindow() {}
  // The end of each tick; the test build's report of the table.
  virtual void ReportTable() {}

  // How the layout is drawn in both games: the card under the pointer, the
  // hint timers, the back design and the marked cards.
  TLayoutDrawing LayoutDrawing() const;
  // "No Moves Left" once the hint search found nothing on a layout not empty.
  void DrawNoMovesLeft() const;
  // The marks, hints and bonus of the game in hand dropped.
  void ClearPlayState();
  // A restart's last steps: the clock, the undo list, the table states, the
  // score and the hint timers anew, then the deal animation and the help.
  void RestartPlay();
  static int PlaySound(const char* name);
  // A save's common steps: every flight landed, then what encode gives
  // written to path + "." + extension; 1 when written, else 0 with
  // LastFileMessage() saying why.
  int WriteGameFile(const std::string& path, const char* extension, const std::function<std::string()>& encode);
  // A loaded game's time and score: the clock set back by elapsed.
  void TakeSavedFrame(int32_t elapsed, int32_t score);

  std::string lastFileMessage_;

 private:
  TLayoutGameRules rules_;
};

// How a layout game's stock draws this frame, from its mode; a stock of no
// mode has no hint timers, the first back design and no fade.
struct TStockDrawing {
  TAnimation* Hint1 = nullptr;
  TAnimation* Hint2 = nullptr;
  int Design = 1;
  // False once a finished game's stock has faded out: nothing is drawn.
  bool Shown = true;
};
// The stock's drawing this frame; while a finished game fades the stock out
// the fade's alpha is set (the caller sets it back to 1 when done).
TStockDrawing BeginStockDrawing(const TLayoutGameMode* mode);
// While the mode's stock slider runs: the pile's cards a hint points at
// (DoDrawHint) from index `first` on, drawn face up at (x, y).
void DrawRaisedHintCards(const TCardList& pile, int first, int x, int y, const TLayoutGameMode& mode);
