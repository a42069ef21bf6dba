#pragma once
// The Matching game: a layout of overlapping, turned cards is dealt so that
// it can always be cleared; the player pairs free cards of equal rank (suits
// do not count), also with the two open cards of the stock. The game is won
// when the layout is empty.
//
// Split by concern: gamemodematching.cpp (starting, restarting, the test
// build's report), matching_deal.cpp (the solvable deal and its animation),
// matchingundo.cpp (undo and restart snapshots), matching_play.cpp (pairing,
// where hints point, the chain's window and drawing), matching_savegame.cpp
// (the ".msave" files). The hint timers, the bonus tokens, the score and the
// tick are the layout games' own (table/layoutgamemode.h), with Matching's
// figures.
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
#include "table/layoutfile.h"
#include "table/layoutgamemode.h"
#include "table/overlaptable.h"

class TGameModeMatching : public TLayoutGameMode {
 public:
  std::unique_ptr<TMatchingStock> Stock;
  std::unique_ptr<TMatchingUndo> OriginalPuzzle;
  std::optional<std::vector<std::unique_ptr<TMatchingUndo>>> UndoList;
  // The chain's window: a pair made before it runs out adds to the chain.
  std::unique_ptr<TAnimation> BonusAnimation;

  TGameModeMatching();
  ~TGameModeMatching() override;

  // ---- The game-mode operations ----
  int Clear() override;
  TSolitaireHighScoreList* GetHighscoreList() override;
  // False when the layout could not be dealt (it stays undealt).
  bool Init(const std::string& layoutPath, int isCustom) override;
  // As both games end, the chain's window closed with it.
  int IsGameFinished() override;
  // Reads the saved game `path` (the full file name) and deals it onto the
  // table: 1 when loaded; 0 when the file is missing, unreadable or refused,
  // the game then as it was and LastFileMessage() saying why.
  int LoadGame(const std::string& path) override;
  int Reset() override;
  // Writes `path` + ".msave" (path: the profile folder + the typed name),
  // every flight landed first: 1 when written; 0 when the name is no safe
  // file name or the file could not be written (the old one is kept), with
  // LastFileMessage() saying why.
  int SaveGame(const std::string& path) override;
  // False when no deal was found; the game in hand is then kept as it was.
  bool Shuffle() override;
  int Undo() override;

  // ---- Matching's rules ----
  int CheckIfCardMarked(const TCard* card) const override;
  int ClearUndoes() override;
  int CreateHints() override;
  int DrawDealAnimation() override;
  int DrawHelpMessage() override;
  int ManageDealAnimation() override;
  int ManagePlayingCards() override;
  int ManageStock() override;
  int PlayInvalidSound() override;
  int StartDealAnimation() override;
  // Opens the chain's window anew, then sends a token once the chain is long
  // enough.
  int CheckBonusCounter() override;

  // ---- Matching's own ----
  int AddOriginalUndo();
  int AddUndo(int points);
  int CheckIfMatchingCards(const TCard* a, const TCard* b) const;
  int CheckMatchCards(const std::shared_ptr<TCard>& card);
  std::shared_ptr<TCard> DoesAnyCardMatch(const TCard& card);
  int DrawPlayingCards();
  int FlyMatchingCard(const std::shared_ptr<TCard>& card, int first);
  // 1 when the deal is complete; 0 when it was given up (flag 1: after 301
  // attempts, the editor's test; flag 0: after MaxGameDealAttempts).
  int GenerateCards(int flag);
  virtual std::array<int, 2> GetCardNumberAndSuitFromID(int id) const;
  virtual int GetNumberOfStocks() const;
  virtual int GetTotalNumberOfCards() const;
  // Brings every card in the air to where it is going, as its own flight
  // would, repeating while a landing starts another (the recycle's settle).
  // The deal animation is left to run.
  int LandAllFlights() override;
  // The reader alone: 1 when the file was read and accepted into the mode.
  int LoadSaveGame(const std::string& path);
  int ManageMovingCard(const std::shared_ptr<TCard>& card);
  int PlayClickSound();
  int StopHelpMessage();

  // The game's own deals give up after this many attempts (a layout no
  // attempt can deal would otherwise hang the level start); the editor's
  // test gives up after EditorDealAttempts.
  static constexpr int MaxGameDealAttempts = 10000;
  static constexpr int EditorDealAttempts = 301;
  // Picks after the first before a card place is given up in an attempt.
  static constexpr int PlaceRetries = 100;

  // Constants of the table.
  // The layout is laid out where the reader checks that every card is on the table.
  static constexpr int LayoutOffsetX = LayoutPlayOffsetX, LayoutOffsetY = LayoutPlayOffsetY;
  static constexpr int PairPoints = 50;
  static constexpr int UndoPoints = -60;

  // Attempts the last GenerateCards made (1 for a deal on the first try).
  int LastDealAttempts() const { return lastDealAttempts_; }

 protected:
  void DrawCardsAndStock() override;
  int StockKey() const override;
  void MarkStockHint(const TCard* first, const TCard* second) override;
  void ClearStockHintMarks() override;
  // The chain ends when its window runs out.
  void ManageBonusWindow() override;
  // The test build's report: the layout cards at rest and the open stock
  // cards, a line each time they change once the deal has been laid out.
  void ReportTable() override;

 private:
  std::string reportedTable_;
  // Overlaps of the layout as dealt; rebuilt when the layout's places change.
  TOverlapTable overlaps_;
  int lastDealAttempts_ = 0;
};

// The editor's test: a throw-away Matching game on a copy of the layout
// (values cleared) answers whether GenerateCards(1) finds a deal.
bool MatchingLayoutCanBeDealt(const TCardList& layout);

// Names Matching's maker for mode number 3 and installs its deal test as the
// layout editor's; the program entry calls it once.
void RegisterMatchingMode();
