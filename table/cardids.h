#pragma once
// Card ids of the level games (Matching, Tri Peaks), which deal whole 52-card
// decks: a deal of D decks numbers its cards 0 to 52 D - 1, and every id names
// one card value; with several decks each value occurs once per deck.
//
//   const int decks = DecksForLayout(layout.Count());   // 53 cards -> 2
//   const TCardValue v = CardValueFromId(id);            // v.Number 1-13, v.Suit 1-4
#include <array>

struct TCardValue {
  int Number = 0;  // 1 Ace .. 13 King
  int Suit = 0;    // 1 hearts, 2 diamonds, 3 spades, 4 clubs
};

inline constexpr int CardsPerDeck = 52;

// Ids above 51 are taken mod 52; 0-12 hearts, 13-25 diamonds, 26-38 spades,
// 39-51 clubs, each from the Ace up. A negative id is taken as its distance
// below a multiple of 52, so every int names a card.
constexpr TCardValue CardValueFromId(int id) {
  int inDeck = id % CardsPerDeck;
  if (inDeck < 0) inDeck += CardsPerDeck;
  return TCardValue{inDeck % 13 + 1, inDeck / 13 + 1};
}

// The value as {number, suit}, the pair the games' own operations answer.
constexpr std::array<int, 2> CardNumberAndSuitFromId(int id) {
  const TCardValue v = CardValueFromId(id);
  return {v.Number, v.Suit};
}

// Decks a layout of `layoutCards` cards needs: its count over 52, rounded
// up, and at least 1 (an empty layout still deals one deck to the stock).
constexpr int DecksForLayout(int layoutCards) {
  return layoutCards <= 0 ? 1 : (layoutCards + CardsPerDeck - 1) / CardsPerDeck;
}
