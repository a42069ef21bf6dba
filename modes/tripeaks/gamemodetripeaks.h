#pragma once
// The Tri Peaks game: a layout of overlapping rows of cards ("peaks") is
// cleared by playing free cards one rank above or below the waste card, Kings
// and Aces wrapping, suits ignored; when no play is left the stock turns a
// card onto the waste (no recycling). A level is dealt again until a random
// play-out wins it. The game is won when the layout is empty.
//
// Split by concern: gamemodetripeaks.cpp (starting, restarting, the stock key),
// tripeaks_deal.cpp (the deal, the play-out test and the deal animation),
// tripeaks_play.cpp (plays and card flights), tripeaks_undo.cpp (undo and
// restart snapshots), tripeaks_savegame.cpp (the ".tsave" files),
// tripeaks_draw.cpp (drawing), tripeaks_hints.cpp (where hints point). The
// hint timers, the streak bonus, the score and the tick are the layout
// games' own (table/layoutgamemode.h), with Tri Peaks' figures.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "modes/tripeaks/tripeaksbonus.h"
#include "modes/tripeaks/tripeakshint.h"
#include "modes/tripeaks/tripeaksstock.h"
#include "modes/tripeaks/tripeaksundo.h"
#include "table/cardids.h"
#include "table/cardlist.h"
#include "table/layoutfile.h"
#include "table/layoutgamemode.h"
#include "table/overlaptable.h"

class TGameModeTripeaks : public TLayoutGameMode {
 public:
  // MarkedCard1 is the waste card to play on, or null; MarkedCard2 the
  // clicked card while it is judged.
  std::unique_ptr<TTripeaksStock> Stock;
  std::unique_ptr<TTripeaksUndo> OriginalPuzzle;
  std::optional<std::vector<std::unique_ptr<TTripeaksUndo>>> UndoList;

  TGameModeTripeaks();
  ~TGameModeTripeaks() override;

  // ---- The game-mode operations ----
  int Clear() override;
  TSolitaireHighScoreList* GetHighscoreList() override;
  // False when the layout could not be dealt: it stays undealt.
  bool Init(const std::string& layoutPath, int isCustom) override;
  // Reads the saved game `path` (the full file name) and puts it on the
  // table, playable at once: 1 when loaded; 0 when the file is missing,
  // unreadable or refused, the game then as it was and LastFileMessage()
  // saying why.
  int LoadGame(const std::string& path) override;
  int Reset() override;
  // Writes `path` + ".tsave" (path: the profile folder + the typed name),
  // every flight landed first: 1 when written; 0 when the name is no safe
  // file name or the file could not be written (the old one is kept), with
  // LastFileMessage() saying why.
  int SaveGame(const std::string& path) override;
  // False when no deal was found (a layout of no cards, of a card count that
  // leaves fewer than two stock cards, or one that MaxSolvabilityTests
  // play-outs never won); nothing of the game in hand has then changed.
  bool Shuffle() override;
  int Undo() override;

  // ---- Tri Peaks' rules ----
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

  // ---- Tri Peaks' own ----
  int AddOriginalUndo();
  int AddUndo(int points);
  int CheckIfMatchingCards(const TCard* a, const TCard* b) const;
  int CheckMatchCards(const std::shared_ptr<TCard>& card);
  int DrawPlayingCards();
  int FlyMatchingCard(const std::shared_ptr<TCard>& card);
  // Deals values onto the layout in Cards (values cleared) and fills the
  // empty Stock; 1 when a deal passed the play-out test, 0 when it was given
  // up (Cards and Stock are then left as they were).
  int GenerateCards();
  virtual std::array<int, 2> GetCardNumberAndSuitFromID(int id) const;
  virtual int GetNumberOfStocks() const;
  virtual int GetTotalNumberOfCards() const;
  // Brings every card in the air to where it is going, as its own flight
  // would, repeating while a landing starts another (the fan-out's first
  // turn). The deal animation is left to run.
  int LandAllFlights() override;
  // The reader alone: 1 when the file was read and accepted into the mode.
  int LoadSaveGame(const std::string& path);
  int ManageMovingCard(const std::shared_ptr<TCard>& card);
  // 1 when one of up to ten random play-outs of the current deal clears the
  // layout without ever turning the stock's bottom card; changes nothing.
  int SolveLevel();
  int StopHelpMessage();

  // A deal gives up after this many play-out tests, or this many attempts
  // that found no place for a card; a layout that never deals would
  // otherwise hang the level start.
  static constexpr int MaxSolvabilityTests = 1000;
  static constexpr int MaxPlacementRestarts = 10000;
  // Picks after the first before a card place is given up in an attempt.
  static constexpr int PlaceRetries = 100;
  // Random games of one play-out test.
  static constexpr int PlayOutGames = 10;

  // Constants of the table.
  // The layout is laid out where the reader checks that every card is on the table.
  static constexpr int LayoutOffsetX = LayoutPlayOffsetX, LayoutOffsetY = LayoutPlayOffsetY;
  static constexpr int PlayPoints = 50;
  static constexpr int UndoPoints = -60;
  static constexpr int PlayFlight = 1, DealFlight = 0;
  static constexpr float PlaySpeed = 0.01f, DealSpeed = 0.04f;

  // True for a layout of `cards` cards that can never be dealt: none, or a
  // count leaving fewer than two stock cards (0 or 51 modulo 52).
  static bool IsUndealableCount(int cards);

  // Figures of the last deal search, for tests and the benchmark.
  int LastSolvabilityTests() const { return lastTests_; }
  int LastPlacementRestarts() const { return lastPlacementRestarts_; }

 protected:
  void DrawCardsAndStock() override;
  int StockKey() const override;
  void MarkStockHint(const TCard* first, const TCard* second) override;
  void ClearStockHintMarks() override;

 private:
  struct TStockEntry {
    TCardValue Value;
    int Opened = 0;
  };
  struct TDeal {
    std::vector<TCardValue> Layout;    // one value per layout place
    std::vector<TStockEntry> Stock;    // index 0 the bottom card
  };
  // The deal search on plain values: attempts as the card-by-card deal makes
  // them, with the same random draws, on the places of `overlaps` starting
  // from the face-up flags `opened`.
  std::optional<TDeal> FindDeal(const TOverlapTable& overlaps, const std::vector<int>& opened);
  // Writes a found deal into Cards and the (empty) Stock.
  void ApplyDeal(const TDeal& deal);
  // The play-out test on plain values.
  bool PlayOutWins(const TOverlapTable& overlaps, const std::vector<TCardValue>& layout,
                   const std::vector<TCardValue>& stock, int currentPosition);
  const TCardList* DealtLayout() const;
  // The overlap table of a pile, rebuilt only when the pile's places differ
  // from the last one's.
  const TOverlapTable& OverlapsOf(const TCardList& pile);
  // The layout flags from the overlaps (a full layout as dealt) or from the
  // card shapes (any other pile).
  void UpdateCardsOnTop();
  // The plain rank rule: neighbours on the cycle Ace, 2, ..., King, Ace.
  static bool RanksPlay(int waste, int card);

  TOverlapTable overlaps_;
  int lastTests_ = 0;
  int lastPlacementRestarts_ = 0;
};

// Names Tri Peaks' maker for mode number 4; the program entry calls it once.
void RegisterTripeaksMode();
