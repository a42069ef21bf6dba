#pragma once
// Klondike, draw one: a tableau read from a layout file, a stock of 24 cards
// turned one at a time with unlimited passes, and four foundations built up
// by suit from the Ace. The mode owns the table (tableau, stock and waste,
// foundations, empty-column places), the deal animation, the moves by drag
// and double click, the score popups, undo by whole-table snapshots, hints,
// the auto-complete and the ".ksave" files.
//
// The type is split by concern over several files: klondike_table.cpp (set-up,
// deal, per-tick driver), klondike_moves.cpp, klondike_draw.cpp (drawing,
// score, sounds), klondike_undo.cpp, klondike_hints.cpp,
// klondike_autocomplete.cpp and klondike_savegame.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "modes/klondike/solitaireundo.h"
#include "modes/klondike/stock.h"
#include "table/cardlist.h"
#include "table/gamemode.h"
#include "table/layoutfile.h"

class TButton;

// Foundations at y 70, empty-column places at y 205; tableau cards are read
// with the offset (25, 125), where the reader checks that every card of a
// layout is on the table.
inline constexpr std::array<int, 4> FOUNDATION_X = {460, 550, 640, 730};
inline constexpr int FOUNDATION_Y = 70;
inline constexpr std::array<int, 7> EMPTY_COLUMN_X = {120, 210, 300, 390, 480, 570, 660};
inline constexpr int EMPTY_COLUMN_Y = 205;
inline constexpr int LAYOUT_OFFSET_X = LayoutPlayOffsetX;
inline constexpr int LAYOUT_OFFSET_Y = LayoutPlayOffsetY;
// All 52 cards are in play: the stock always takes 24, the layout exactly
// the rest (fewer would leave values out, and the game could not be won).
inline constexpr int KLONDIKE_STOCK_CARDS = 24;
inline constexpr int KLONDIKE_LAYOUT_CARDS = 52 - KLONDIKE_STOCK_CARDS;
inline constexpr int KEY_D = 68;

// CardType values of Klondike cards.
enum : int32_t { CARD_PLAIN = 0, CARD_TABLEAU_DRAGGED = 1, CARD_WASTE_COPY = 2, CARD_FOUNDATION_RESERVED = 3 };
// AnimationType values of flights.
enum : int32_t {
  FLIGHT_DEAL = 0,
  FLIGHT_TABLEAU_TO_FOUNDATION = 1,
  FLIGHT_WASTE_TO_FOUNDATION = 2,
  FLIGHT_TURN = 3,
  FLIGHT_RECYCLE = 4,
  FLIGHT_FAN = 5,
  FLIGHT_TABLEAU_BACK = 6,
  FLIGHT_WASTE_BACK = 7
};

class TGameModeKlondike : public TGameMode, public TFoundationPlacer {
 public:
  TCardList Cards;  // the tableau, in drawing order
  std::unique_ptr<TStock> Stock;
  std::array<std::shared_ptr<TCard>, 4> Foundation;       // Foundation1 .. Foundation4
  std::array<std::shared_ptr<TCard>, 7> EmptyColumnCard;  // EmptyColumnCard1 .. EmptyColumnCard7
  std::unique_ptr<TCardList> DraggingCards;               // null when no drag is under way
  std::optional<std::vector<TSolitaireHint>> HintList;
  std::optional<TSolitaireHint> CurrentHint;
  int32_t HoldingMouseDown = 0;
  std::unique_ptr<TSolitaireUndo> OriginalPuzzle;
  std::optional<std::vector<std::unique_ptr<TSolitaireUndo>>> UndoList;
  int32_t LastPlayingCardMouseOverPosition = -1;
  int32_t DraggingOffsetX = 0, DraggingOffsetY = 0;
  int32_t IsDraggingCardsMoving = 0;
  int32_t DraggingCardsOverPosition = -1;
  int32_t ShowHelpMessage = 0;
  std::unique_ptr<TAnimation> FadeOutAnimation;
  int32_t DoingDealAnimation = 0;
  int32_t StartedDeal = 0;
  int32_t DealNumber = -1;
  int32_t DealAnimationFinished = 0;
  std::shared_ptr<TButton> AutoCompleteButton;
  int32_t StartedAutoCompleteDeal = 0;
  int32_t DoingAutoCompleteAnimation = 0;
  int32_t AutoCompleteNumber = -1;
  int32_t AutoCompleteAnimationFinished = 0;
  int32_t AutoCompleteFoundation = 0;
  std::unique_ptr<TAnimation> HintAnimation;
  int32_t HasCreatedHints = 0;
  int32_t HasPlayedHint1Sound = 0, HasPlayedHint2Sound = 0;
  int32_t HasPlayedStockSliderSound = 0;
  std::unique_ptr<TAnimation> Hint1Animation, Hint2Animation;
  std::unique_ptr<TAnimation> StockSliderAnimation;
  std::unique_ptr<TAnimation> ScoreAnimation;
  int32_t ScorePoints = 0;
  int32_t ScorePlusX = -1, ScorePlusY = -1;

  // The random generator the deal and the hint choice draw from (lo and hi
  // inclusive); the game's own generator unless a test scripts it.
  std::function<int(int, int)> Random;
  // Makes the auto-complete button; the standard button from the menus
  // folder unless a test gives another.
  std::function<std::shared_ptr<TButton>()> MakeAutoCompleteButton;
  // Whether the pause menu is open (the dragged cards are not drawn then);
  // installed by the in-game screen.
  std::function<bool()> IsPauseMenuActive;

  TGameModeKlondike();
  ~TGameModeKlondike() override;
  TGameModeKlondike(const TGameModeKlondike&) = delete;
  TGameModeKlondike& operator=(const TGameModeKlondike&) = delete;

  // ---- For the in-game screen ----
  // True while the auto-complete flights run: the undo and hint buttons, H
  // and the pause menu take no input meanwhile (the score counts on).
  bool IsBusy() const override;
  // True while the auto-complete button is offered.
  bool HasAutoCompleteButton() const { return AutoCompleteButton != nullptr; }
  // The current position as the saved-game block writes it.
  std::string CurrentPositionBlock() const;
  // The message of the last failed SaveGame or LoadGame, for the dialog.
  const std::string& LastFileMessage() const override { return lastFileMessage_; }

  // ---- The twelve game-mode operations ----
  int Clear() override;
  int Draw() override;
  TSolitaireHighScoreList* GetHighscoreList() override;
  // A layout that cannot be read, or holds more than 28 cards, ends the
  // program through the top-level handler with a message naming the file.
  bool Init(const std::string& layoutPath, int isCustom) override;
  int IsGameFinished() override;
  // 1 when the file was read and the game replaced; 0 leaves the game as it
  // was, with LastFileMessage() saying why.
  int LoadGame(const std::string& path) override;
  int Logic() override;
  int Reset() override;
  int ResetHintTimer(int ms) override;
  // 1 when path + ".ksave" was written; 0 keeps the old file, with
  // LastFileMessage() saying why.
  int SaveGame(const std::string& path) override;
  bool Shuffle() override;
  int Undo() override;

  // ---- Klondike's own operations ----
  int AddDraggingCards(int index);
  int AddOriginalUndo();
  int AddStockDraggingCard(const std::shared_ptr<TCard>& card);
  int AddUndo(int points);
  int CanMoveCards(TCardList& cards);
  int CanMoveOnCard(const TCard& card, const TCard& target) const;
  std::shared_ptr<TCard> CanMoveOnEmptyColumn(const TCard& card, int flag) const;
  std::shared_ptr<TCard> CanMoveOnFoundationCard(const std::shared_ptr<TCard>& card);
  int CheckAutoComplete();
  int CheckIfEmptyColumn(int x, int y);
  int CheckWhichEmptyColumnCard(int x, int y);
  int ClearUndoes();
  int CreateHints();
  int DrawAutoComplete();
  int DrawDealAnimation();
  int DrawDraggingCards(const TCardList& cards);
  int DrawEmptyColumnCards();
  int DrawHelpMessage();
  int DrawHint();
  int DrawPlayingCards(int flag);
  int DrawScorePopup();
  int GenerateCards();
  static std::array<int, 2> GetCardNumberAndSuitFromID(int id);
  std::optional<TSolitaireHint> GetRandomHint();
  int LoadSaveGame(const std::string& path);
  int ManageAnimations();
  int ManageAutoComplete();
  int ManageAutoCompleteAnimation();
  int ManageDealAnimation();
  int ManageDraggingCards();
  int ManageHint();
  int ManageMovingCard(TCard& card);
  int ManagePlayingCards();
  int ManageScore();
  int ManageStock();
  std::shared_ptr<TCard> PlaceOnFoundation(const std::shared_ptr<TCard>& card) override;
  int PlayDealSound();
  int PlayHint1Sound();
  int PlayHint2Sound();
  int PlayInvalidSound();
  int PlayMoveSound();
  int PlayValidSound();
  void ReportDeal() const;
  int ResetCurrentHint();
  int ResetHint();
  int ResetScore();
  int ScoreMinus(int points);
  int ScorePlus(int x, int y);
  int SetCardAsFoundationCard(TCard& card);
  int StartAutoCompleteAnimation();
  int StartDealAnimation();
  int StopHelpMessage();

  // ---- Keeping the table whole ----
  // Every flight under way lands at once with its usual effects; a move runs
  // this before it records its undo entry, and a save before it writes.
  int LandAllFlights();
  // Ends the drag and forgets every flight and hint: what replacing the
  // table (undo, restart, new deal, load) needs first.
  int EndDragAndFlights();
  // The deal animation runs.
  bool IsDealing() const { return DoingDealAnimation == 1 && DealAnimationFinished == 0; }
  // The auto-complete flights run.
  bool IsAutoCompleting() const { return DoingAutoCompleteAnimation == 1 && AutoCompleteAnimationFinished == 0; }

 private:
  int Rand(int lo, int hi) const;
  void LandTableauFlight(TCard& card);
  std::string lastFileMessage_;
};

// Names Klondike's maker to the current game (mode number 2).
void RegisterKlondikeMode();
