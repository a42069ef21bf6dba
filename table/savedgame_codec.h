#pragma once
// The saved-game files of the three games (".ksave", ".msave", ".tsave") as
// text, apart from the disk and from the games: plain data in, bytes out, and
// back.
//
// A file is a header line, the elapsed milliseconds, the score, then two
// blocks: the deal's starting position and the current position. Every card
// is one line "X,Y,SUIT,NUMBER,OPENED,ANGLE" (whole numbers, the angle as
// "%#.9g"); separators are lines holding "-"; every line ends with CR LF;
// numbers never depend on the locale.
//
// Reading is lenient where the format always was: a card line with fewer
// fields than the caller's minimum is skipped, surplus fields are ignored, a
// field that is not a number reads as 0, and the last card list of the file
// runs to its end. It refuses what holds no game or no game can hold: a
// header that is not the game's own, a file that ends before its last list
// (a missing line, a list other than the last that no "-" line ends), a file
// over MaxSavedGameBytes, an elapsed time or score outside 0 .. 2^31 - 1, a
// coordinate or angle that is not finite or lies beyond ±MaxSavedCoordinate,
// a number too large for 32 bits. Whether the cards make sense is the game's
// to judge.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t MaxSavedGameBytes = 1024 * 1024;
inline constexpr int MaxSavedCoordinate = 100000;

inline constexpr const char* KLONDIKE_SAVE_HEADER = "Tarnwick Klondike Savegame";
inline constexpr const char* MATCHING_SAVE_HEADER = "Tarnwick Matching Savegame";
inline constexpr const char* TRIPEAKS_SAVE_HEADER = "Tarnwick Tri Peaks Savegame";

struct TSavedCard {
  int32_t X = 0, Y = 0;
  int32_t CardSuit = 0, CardNumber = 0, Opened = 0;
  float RotationAngle = 0;
  bool operator==(const TSavedCard&) const = default;
};

// Klondike: the stock position, the seven empty-column flags, the four
// foundation tops, stock and waste in one list, the tableau.
struct TKlondikeSavedBlock {
  int32_t StockPosition = 0;
  // Null when the flags line held fewer than seven fields.
  std::optional<std::array<int32_t, 7>> ColumnFlags;
  // Null for a foundation line with too few fields.
  std::array<std::optional<TSavedCard>, 4> Foundations;
  std::vector<TSavedCard> Stock;
  std::vector<TSavedCard> Tableau;
};

struct TMatchingSavedBlock {
  int32_t StockPosition = 0;
  std::vector<TSavedCard> Stock;
  std::vector<TSavedCard> Layout;
};

struct TTripeaksSavedBlock {
  int32_t StockPosition = 0;
  std::vector<TSavedCard> Stock;
  // The waste card; null when its line held too few fields (written as an
  // empty line).
  std::optional<TSavedCard> Waste;
  std::vector<TSavedCard> Layout;
};

template <class Block>
struct TSavedGame {
  int32_t Elapsed = 0;  // game time in milliseconds
  int32_t Score = 0;
  Block First;   // the starting position of the deal
  Block Second;  // the current position
};

using TKlondikeSavedGame = TSavedGame<TKlondikeSavedBlock>;
using TMatchingSavedGame = TSavedGame<TMatchingSavedBlock>;
using TTripeaksSavedGame = TSavedGame<TTripeaksSavedBlock>;

// A read file, or why it was refused (for logs and tests; the player sees
// the game's own message).
template <class Game>
struct TSavedGameRead {
  bool Ok = false;
  std::string Problem;
  Game Value;
};

// ---- Writing ----

// "X,Y,SUIT,NUMBER,OPENED,ANGLE".
std::string FormatSavedCard(const TSavedCard& card);
// One block's lines, each ending in CR LF; the first block ends with a "-" line.
std::string WriteKlondikeBlock(const TKlondikeSavedBlock& block, bool first);
std::string WriteMatchingBlock(const TMatchingSavedBlock& block, bool first);
std::string WriteTripeaksBlock(const TTripeaksSavedBlock& block, bool first);
// The whole file: header, elapsed, score, both blocks.
std::string WriteKlondikeSave(const TKlondikeSavedGame& game);
std::string WriteMatchingSave(const TMatchingSavedGame& game);
std::string WriteTripeaksSave(const TTripeaksSavedGame& game);

// ---- Reading ----
// minCardFields: the fewest fields a card line needs (six for Klondike and
// Tri Peaks; Matching asks five).
TSavedGameRead<TKlondikeSavedGame> ReadKlondikeSave(std::string_view bytes, int minCardFields = 6);
TSavedGameRead<TMatchingSavedGame> ReadMatchingSave(std::string_view bytes, int minCardFields = 5);
TSavedGameRead<TTripeaksSavedGame> ReadTripeaksSave(std::string_view bytes, int minCardFields = 6);

// A player's saved-game file read whole: null when it is missing, not a
// regular file, unreadable or longer than MaxSavedGameBytes.
std::optional<std::string> ReadSavedGameFile(const std::string& path);
