#pragma once
// The playing card of every game and of the layout editor: a sprite that
// knows its rank and suit, whether it lies face up, its rotation, the pile
// that owns it and its index there. It draws itself face down, face up or as
// an empty place with the overlays the games use (mouse-over, hints,
// selection, a refused stock, the flip after turning up), and answers the hit
// and cover questions all card handling rests on. Those are pixel-exact: the
// card's shape (the picture of back design 1) is placed rotated on collision
// layer 1, which every test clears before it writes into it.
//
// Ownership: cards live in std::shared_ptr. A pile made by AddNew, Clone or
// the layout reader owns its cards and is named by their `Cards`; a pile that
// only refers to cards (a dragged group, GetAllCardsOnTop) holds them without
// touching `Cards` or `Position`. `Cards` reads as null once the pile it named
// is gone, and `CardRef` is a weak link, so no card ever points at freed memory.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/animation.h"
#include "graphics/bezier.h"
#include "graphics/sprite.h"

class TCard;
class TCardList;
class TImage;

// A card's link to the pile that owns it: assign a pile (or nullptr), read it
// like a pointer. It follows the pile when the pile is moved and reads as null
// after the pile has been destroyed.
class TPileRef {
 public:
  TPileRef() = default;
  TPileRef(TCardList* pile);  // NOLINT: assigning a pile is the natural way to set it
  TPileRef& operator=(TCardList* pile);
  TCardList* get() const { return anchor_ ? *anchor_ : nullptr; }
  TCardList* operator->() const { return get(); }
  TCardList& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const TCardList* pile) const { return get() == pile; }

 private:
  std::shared_ptr<TCardList*> anchor_;
};

// What DrawFoundationCard asks of the game that owns the foundations (Klondike):
// the foundation place a card may go on, or null.
class TFoundationPlacer {
 public:
  virtual ~TFoundationPlacer() = default;
  virtual std::shared_ptr<TCard> PlaceOnFoundation(const std::shared_ptr<TCard>& card) = 0;
};

class TCard : public TSprite, public std::enable_shared_from_this<TCard> {
 public:
  TPileRef Cards;                    // the owning pile; null for a free card
  std::shared_ptr<TImage> CardImage;  // the face picture (UpdateCardImage)
  int32_t Position = 0;              // index in Cards, drawing order; -1 after Create
  int32_t Opened = 0;                // face up
  int32_t HasCardsOnTop = 0;         // a later card of the pile overlaps it (as last computed)
  int32_t CardNumber = 0;            // 1 Ace .. 13 King; 0 an empty place
  int32_t CardSuit = 0;              // 1 hearts, 2 diamonds, 3 spades, 4 clubs; 0 an empty place
  int32_t Dragging = 0;              // part of the group being dragged (the modes' flag)
  int32_t CardType = 0;              // the mode's kind of card or place
  float RotationAngle = 0;           // degrees about the centre
  int32_t IsMoving = 0;              // flying along Bezier
  std::shared_ptr<TBezier> Bezier;   // the flight path; shared with clones
  int32_t AnimationType = 0;         // which flight runs (the modes' values)
  std::weak_ptr<TCard> CardRef;      // where the current flight ends; shared with clones
  int32_t DoDrawHint = 0;
  int32_t HintNumber = 0;            // 1 the first hint overlay, anything else the second
  float TempValue = 0;               // the movers' scratch value
  std::unique_ptr<TAnimation> FlipAnimation;  // the flip overlay's timer while it runs

  // A face-down Ace of hearts at (x, y) with the given sprite image, in no pile.
  static std::shared_ptr<TCard> Create(std::shared_ptr<TGameImage> image, float x, float y);
  // A copy in the same pile with the same path and flight target; it shows no flip.
  std::shared_ptr<TCard> Clone() const;

  // Face picture from the suit bank; a missing face is the bank's fatal report.
  int UpdateCardImage();
  // Takes the card out of its pile and renumbers the pile; `Cards` stays.
  int Kill() override;
  int Manage();
  int ManageFlipAnimation();
  // Turns the card face up with the 1500 ms flip overlay (three 500 ms phases).
  void StartFlip();

  // Drawing; coordinates name the card's centre. A null hint timer draws no hint.
  int DrawClosedCard(int showMouseOver, int x, int y, TAnimation* hint1, TAnimation* hint2, int design);
  int DrawOpenedCard(int showMouseOver, int x, int y, int foundation, int stock, TAnimation* hint1,
                     TAnimation* hint2);
  int DrawEmptyCard(int x, int y, int mouseOver, const TCard* candidate, int foundation, int stock,
                    TAnimation* hint1, TAnimation* hint2);
  int DrawFoundationCard(const TCardList* dragged, TFoundationPlacer* mode, TAnimation* hint1, TAnimation* hint2);
  int DrawStockCard(int showMouseOver, TAnimation* hint1, TAnimation* hint2);
  int DrawStockEmptyCard(int showMouseOver, TAnimation* hint1, TAnimation* hint2);
  int DrawStockDeniedCard();
  int DrawMarked(int x, int y);
  int DrawMouseOver(int x, int y);
  int DrawHint(int x, int y, TAnimation* hint1, TAnimation* hint2);
  int DrawFlipAnimation();

  // Collision layer 1: Collide writes this card's shape; IsCardOver tests the
  // other card's shape against what the layer holds.
  int Collide() const;
  int IsCardOver(const TCard& other) const;
  int IsPointOver(int px, int py) const;
  int IsMouseOver() const;  // at the click tracker's position
  // Cover tests against the later (or, for the last, earlier) cards of the pile.
  int IsAnyCardsOnTop() const;
  TCardList GetAllCardsOnTop() const;  // refers to the cards, never owns them
  int HasOpenedCardBehind(int opened) const;

  // "S12" for the Queen of spades, "0" for an empty place.
  std::string ToString() const;
};
