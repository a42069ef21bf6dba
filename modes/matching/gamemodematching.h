#pragma once
// The Matching game: a layout of overlapping, turned cards is dealt so that
// it can always be cleared; the player pairs free cards of equal rank (suits
// do not count), also with the two open cards of the stock. The game is won
// when the layout is empty.
//
// Split by concern: gamemodematching.cpp (flow, score, sounds),
// matching_deal.cpp (the solvable deal and its animation), matchingundo.cpp
// (undo and restart snapshots), matching_play.cpp (pairing, hints, bonus
// chain and drawing), matching_savegame.cpp (the ".msave" files).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "modes/matching/matchingbonus.h"
#include "modes/matching/matchinghint.h"
#include "modes/matching/matchingstock.h"
#include "modes/matching/matchingundo.h"
#include "table/cardlist.h"
#include "table/gamemode.h"
#include "table/overlaptable.h"

class TGameModeMatching : public TGameMode {
 public:
  std::unique_ptr<TCardList> Cards;
  std::unique_ptr<TMatchingStock> Stock;
  std::shared_ptr<TCard> MarkedCard1;
  std::shared_ptr<TCard> MarkedCard2;
  std::unique_ptr<TMatchingUndo> OriginalPuzzle;
  std::optional<std::vector<std::unique_ptr<TMatchingUndo>>> UndoList;
  int32_t ShowHelpMessage = 0;
  int32_t LastPlayingCardMouseOverPosition = -1;
  int32_t BonusCounter = 0;
  std::unique_ptr<TAnimation> BonusAnimation;
  int32_t BonusCardX = 0, BonusCardY = 0;
  std::vector<std::unique_ptr<TMatchingBonus>> BonusList;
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
  std::optional<std::vector<std::unique_ptr<TMatchingHint>>> HintList;
  std::unique_ptr<TMatchingHint> CurrentHint;
  std::unique_ptr<TAnimation> HintAnimation;
  int32_t HasCreatedHints = 0;
  int32_t HasPlayedHint1Sound = 0, HasPlayedHint2Sound = 0;
  std::unique_ptr<TAnimation> Hint1Animation, Hint2Animation;
  std::unique_ptr<TAnimation> StockSliderAnimation;

  TGameModeMatching();
  ~TGameModeMatching() override;

  // ---- The game-mode operations ----
  int Clear() override;
  int Draw() override;
  TSolitaireHighScoreList* GetHighscoreList() override;
  // False when the layout could not be dealt (it stays undealt).
  bool Init(const std::string& layoutPath, int isCustom) override;
  int IsGameFinished() override;
  // Reads the saved game `path` (the full file name) and deals it onto the
  // table: 1 when loaded; 0 when the file is missing, unreadable or refused,
  // the game then as it was and LastFileMessage() saying why.
  int LoadGame(const std::string& path) override;
  int Logic() override;
  int Reset() override;
  int ResetHintTimer(int ms) override;
  // Writes `path` + ".msave" (path: the profile folder + the typed name),
  // every flight landed first: 1 when written; 0 when the name is no safe
  // file name or the file could not be written (the old one is kept), with
  // LastFileMessage() saying why.
  int SaveGame(const std::string& path) override;
  const std::string& LastFileMessage() const override { return lastFileMessage_; }
  // False when no deal was found; the game in hand is then kept as it was.
  bool Shuffle() override;
  int Undo() override;

  // ---- Matching's own ----
  int AddOriginalUndo();
  int AddUndo(int points);
  int CheckBonusCounter();
  int CheckIfCardMarked(const TCard* card) const;
  int CheckIfMatchingCards(const TCard* a, const TCard* b) const;
  int CheckMatchCards(const std::shared_ptr<TCard>& card);
  int ClearUndoes();
  int CreateHints();
  std::shared_ptr<TCard> DoesAnyCardMatch(const TCard& card);
  int DrawBonus();
  int DrawDealAnimation();
  int DrawHelpMessage();
  int DrawHint();
  int DrawPlayingCards();
  int DrawScorePopup();
  int EndBonus();
  int FlyMatchingCard(const std::shared_ptr<TCard>& card, int first);
  // 1 when the deal is complete; 0 when it was given up (flag 1: after 301
  // attempts, the editor's test; flag 0: after MaxGameDealAttempts).
  int GenerateCards(int flag);
  virtual std::array<int, 2> GetCardNumberAndSuitFromID(int id) const;
  virtual int GetNumberOfStocks() const;
  virtual int GetTotalNumberOfCards() const;
  std::unique_ptr<TMatchingHint> GetRandomHint();
  int IsNextMatchBonus() const;
  // Brings every card in the air to where it is going, as its own flight
  // would, repeating while a landing starts another (the recycle's settle).
  // The deal animation is left to run.
  int LandAllFlights();
  // The reader alone: 1 when the file was read and accepted into the mode.
  int LoadSaveGame(const std::string& path);
  int ManageAnimations();
  int ManageBonus();
  int ManageDealAnimation();
  int ManageHint();
  int ManageMovingCard(const std::shared_ptr<TCard>& card);
  int ManagePlayingCards();
  int ManageScore();
  int ManageStock();
  int PlayBonusSound();
  int PlayBonusApplauseSound();
  int PlayClickSound();
  int PlayDealSound();
  int PlayHint1Sound();
  int PlayHint2Sound();
  int PlayInvalidSound();
  int PlayValidSound();
  int ResetCurrentHint();
  int ResetHint();
  int ResetScore();
  int ScoreMinus(int points, int bonusMatch);
  int ScorePlus(int x, int y);
  int StartDealAnimation();
  int StopHelpMessage();

  // Every random draw of the deal comes through here (the game's generator);
  // tests script it.
  virtual int Rand(int lo, int hi);

  // The game's own deals give up after this many attempts (a layout no
  // attempt can deal would otherwise hang the level start); the editor's
  // test gives up after EditorDealAttempts.
  static constexpr int MaxGameDealAttempts = 10000;
  static constexpr int EditorDealAttempts = 301;
  // Picks after the first before a card place is given up in an attempt.
  static constexpr int PlaceRetries = 100;

  // Constants of the table.
  static constexpr int LayoutOffsetX = 25, LayoutOffsetY = 125;
  static constexpr int PairPoints = 50;
  static constexpr int UndoPoints = -60;
  static constexpr int BonusUndoExtra = 50;
  static constexpr int ScorePointX = 615, ScorePointY = 50;

  // Attempts the last GenerateCards made (1 for a deal on the first try).
  int LastDealAttempts() const { return lastDealAttempts_; }

 private:
  int PlaySound(const char* name);
  // Drops the chain's result display without showing the rest of it; the
  // fireworks of a long chain stop with it.
  void DropBonusDisplay();
  // The test build's report: the layout cards at rest and the open stock
  // cards, a line each time they change once the deal has been laid out.
  void ReportTable();
  std::string reportedTable_;
  // Overlaps of the layout as dealt; rebuilt when the layout's places change.
  TOverlapTable overlaps_;
  int lastDealAttempts_ = 0;
  std::string lastFileMessage_;
};

// The editor's test: a throw-away Matching game on a copy of the layout
// (values cleared) answers whether GenerateCards(1) finds a deal.
bool MatchingLayoutCanBeDealt(const TCardList& layout);

// Names Matching's maker for mode number 3 and installs its deal test as the
// layout editor's; the program entry calls it once.
void RegisterMatchingMode();
