#pragma once
// What the Matching and Tri Peaks saves share beyond the codec: where a save
// may be written, how a card is written, and the checks a read card must pass
// before a game takes it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/savedgame_codec.h"

class TCard;
class TCardList;

// The largest score or elapsed time a loaded game may start from: far enough
// below 2^31 - 1 that the points and milliseconds a game can still add never
// overflow. Writers keep to it as well.
inline constexpr int32_t MaxLoadedScoreOrTime = 2147483647 - 100000000;

// The largest number of cards one block of a Matching or Tri Peaks file may
// hold (the stock and the layout together).
inline constexpr size_t MaxSavedBlockCards = 1000;

// path + "." + extension when path is the profile folder (Game->ProfilePath)
// followed by a name that may become a file name; "" otherwise, and while no
// profile folder is known.
std::string ProfileSaveFile(const std::string& path, const std::string& extension);

// Saves a game: writes what `make` gives to ProfileSaveFile(path, extension)
// through the atomic writer. Returns "" when written, else the message the
// player sees ("Could Not Create File" + path + "." + extension + "'"); an
// unsafe path is refused before `make` runs.
std::string WriteProfileSave(const std::string& path, const std::string& extension,
                             const std::function<std::string()>& make);

// The whole text of a saved game: null when the file is missing, not a
// regular file, unreadable, over MaxSavedGameBytes or not plain text.
std::optional<std::string> ReadSaveText(const std::string& path);

// The card as a file line holds it: the position truncated toward zero
// (kept within ±MaxSavedCoordinate), the values and the angle as they are.
TSavedCard SavedCardOf(const TCard& card);

// Makes the next step of the card's flight its last, so that its owner then
// lands it as usual (saves land every flight before writing). The path may
// be shared with a snapshot's copy of the card: the card gets its own.
void SetFlightAtItsEnd(TCard& card);

// A card of the deck: suit 1 to 4, number 1 to 13, face-up flag 0 or 1.
bool IsDeckCard(const TSavedCard& card);
// A stock position a list of `count` cards can hold: -1 to count - 1.
bool IsStockPositionIn(int32_t position, size_t count);
// True when the bytes hold no control character but CR, LF and tab: the
// game writes plain text, so anything else (binary junk, a NUL) is refused.
bool HoldsOnlyText(std::string_view bytes);
// The elapsed time and score a loaded game may start from.
bool IsLoadableFrame(int32_t elapsed, int32_t score);
// The milliseconds the game clock has run, as a file may hold them.
int32_t SavedElapsedNow();
// The game's score as a file may hold it (0 to MaxLoadedScoreOrTime).
int32_t SavedScoreNow();
// A saved game of the time and score now and the two blocks.
template <class Block>
TSavedGame<Block> SavedGameNow(Block first, Block second) {
  TSavedGame<Block> game;
  game.Elapsed = SavedElapsedNow();
  game.Score = SavedScoreNow();
  game.First = std::move(first);
  game.Second = std::move(second);
  return game;
}

// ---- What the two layout games' blocks share ----

// The cards of a pile as file lines hold them, in the pile's order.
std::vector<TSavedCard> SavedCardsOf(const TCardList& pile);
// Adds the saved cards to the pile as they are, with the deck's pictures.
void AddSavedCards(TCardList& pile, const std::vector<TSavedCard>& cards);
// A block the game can hold: cards of the deck (the waste card too), at most
// MaxSavedBlockCards, a stock position inside the stock.
bool IsLoadableBlock(const TMatchingSavedBlock& block);
bool IsLoadableBlock(const TTripeaksSavedBlock& block);
// A read a layout game can take whole: a loadable frame and two loadable
// blocks, each with a layout (a block without one is a deal or a game
// already won). Both blocks are checked alike: a restart installs the first
// as it stands.
template <class Game>
bool IsLoadableSave(const TSavedGameRead<Game>& read) {
  return read.Ok && IsLoadableFrame(read.Value.Elapsed, read.Value.Score) && IsLoadableBlock(read.Value.First) &&
         IsLoadableBlock(read.Value.Second) && !read.Value.First.Layout.empty() && !read.Value.Second.Layout.empty();
}
