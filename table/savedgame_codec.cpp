#include "table/savedgame_codec.h"

#include <cmath>
#include <limits>

#include "common/stringhelpers.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "table/layoutfile.h"

namespace {

constexpr long long kInt32Max = std::numeric_limits<int32_t>::max();
constexpr const char* kEnd = "\r\n";

// ---- Writing ----

class TWriter {
 public:
  void Line(const std::string& text) { text_ += text + kEnd; }
  void Number(int64_t value) { Line(std::to_string(value)); }
  void Separator() { Line("-"); }
  void Cards(const std::vector<TSavedCard>& cards) {
    for (const TSavedCard& card : cards) Line(FormatSavedCard(card));
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// ---- Reading ----

// Lines as the game's streams give them: the bytes up to LF with every CR
// dropped, ending early at a NUL byte; past the end every line is empty.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }

  std::string Line() {
    if (AtEnd()) Refuse("the file ends early");
    std::string line;
    bool stopped = false;  // a NUL ends the line's text; the rest up to LF is dropped
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_++];
      if (c == '\n') break;
      if (c == '\0') stopped = true;
      if (!stopped && c != '\r') line += c;
    }
    return line;
  }

  // A refused value marks the whole read as bad.
  bool Bad = false;
  std::string Problem;

  void Refuse(const std::string& why) {
    if (!Bad) Problem = why;
    Bad = true;
  }

  int32_t Integer(std::string_view text, long long limit) {
    const auto value = ReadLayoutInteger(text, limit);
    if (!value) {
      Refuse("number out of range: " + std::string(text));
      return 0;
    }
    return static_cast<int32_t>(*value);
  }

  // A whole line as a number (the elapsed time, the score, a stock position).
  int32_t NumberLine(bool nonNegative) {
    const std::string line = Line();
    const int32_t value = Integer(line, kInt32Max);
    if (nonNegative && value < 0) Refuse("negative value: " + line);
    return value;
  }

  std::optional<TSavedCard> Card(const std::string& line, int minFields) {
    const TStringArray fields = qmSplitCommaSeperatedStringIntoLines(line);
    if (static_cast<int>(fields.size()) < minFields || fields.size() < 5) return std::nullopt;
    TSavedCard card;
    card.X = Integer(fields[0], MaxSavedCoordinate);
    card.Y = Integer(fields[1], MaxSavedCoordinate);
    card.CardSuit = Integer(fields[2], kInt32Max);
    card.CardNumber = Integer(fields[3], kInt32Max);
    card.Opened = Integer(fields[4], kInt32Max);
    if (fields.size() >= 6) {
      const auto angle = ReadLayoutFloat(fields[5]);
      if (!angle || std::fabs(*angle) > MaxSavedCoordinate) {
        Refuse("bad angle: " + line);
      } else {
        card.RotationAngle = *angle;
      }
    }
    return card;
  }

  // A card list up to a line that is exactly "-" or the end of the file; a
  // line read at the very end of the file ends the list unused. With toEnd
  // every line up to the end counts and "-" lines are skipped as short.
  std::vector<TSavedCard> Cards(int minFields, bool toEnd) {
    std::vector<TSavedCard> cards;
    while (!AtEnd()) {
      const std::string line = Line();
      if (!toEnd && line == "-") return cards;
      if (!toEnd && AtEnd()) break;
      if (auto card = Card(line, minFields)) cards.push_back(*card);
    }
    // Only the last list of a file runs to its end: any other was cut short.
    if (!toEnd) Refuse("the file ends inside a block");
    return cards;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

template <class Game, class ReadBlock>
TSavedGameRead<Game> ReadFrame(std::string_view bytes, const char* header, ReadBlock readBlock) {
  TSavedGameRead<Game> result;
  if (bytes.size() > MaxSavedGameBytes) {
    result.Problem = "file too large";
    return result;
  }
  TReader in(bytes);
  // A file of another kind (an empty file, junk, another game's save, text
  // in another encoding) is no saved game of this one.
  if (in.Line() != header) in.Refuse("not a saved game of this kind");
  result.Value.Elapsed = in.NumberLine(true);
  result.Value.Score = in.NumberLine(true);
  readBlock(in, result.Value.First, true);
  readBlock(in, result.Value.Second, false);
  result.Ok = !in.Bad;
  result.Problem = in.Problem;
  return result;
}

}  // namespace

std::string FormatSavedCard(const TSavedCard& card) {
  return std::to_string(card.X) + "," + std::to_string(card.Y) + "," + std::to_string(card.CardSuit) + "," +
         std::to_string(card.CardNumber) + "," + std::to_string(card.Opened) + "," +
         FormatLayoutFloat(card.RotationAngle);
}

// ---- Blocks ----

std::string WriteKlondikeBlock(const TKlondikeSavedBlock& block, bool first) {
  TWriter out;
  out.Number(block.StockPosition);
  std::string flags;
  const std::array<int32_t, 7> columns = block.ColumnFlags.value_or(std::array<int32_t, 7>{1, 1, 1, 1, 1, 1, 1});
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) flags += ',';
    flags += std::to_string(columns[i]);
  }
  out.Line(flags);
  out.Separator();
  for (const auto& f : block.Foundations) out.Line(FormatSavedCard(f.value_or(TSavedCard{})));
  out.Separator();
  out.Cards(block.Stock);
  out.Separator();
  out.Cards(block.Tableau);
  if (first) out.Separator();
  return out.Take();
}

std::string WriteMatchingBlock(const TMatchingSavedBlock& block, bool first) {
  TWriter out;
  out.Number(block.StockPosition);
  out.Separator();
  out.Cards(block.Stock);
  out.Separator();
  out.Cards(block.Layout);
  if (first) out.Separator();
  return out.Take();
}

std::string WriteTripeaksBlock(const TTripeaksSavedBlock& block, bool first) {
  TWriter out;
  out.Number(block.StockPosition);
  out.Separator();
  out.Cards(block.Stock);
  out.Separator();
  out.Line(block.Waste ? FormatSavedCard(*block.Waste) : std::string());
  out.Separator();
  out.Cards(block.Layout);
  if (first) out.Separator();
  return out.Take();
}

namespace {

template <class Game, class WriteBlock>
std::string WriteFile(const char* header, const Game& game, WriteBlock writeBlock) {
  TWriter out;
  out.Line(header);
  out.Number(game.Elapsed);
  out.Number(game.Score);
  return out.Take() + writeBlock(game.First, true) + writeBlock(game.Second, false);
}

}  // namespace

std::string WriteKlondikeSave(const TKlondikeSavedGame& game) {
  return WriteFile(KLONDIKE_SAVE_HEADER, game, WriteKlondikeBlock);
}

std::string WriteMatchingSave(const TMatchingSavedGame& game) {
  return WriteFile(MATCHING_SAVE_HEADER, game, WriteMatchingBlock);
}

std::string WriteTripeaksSave(const TTripeaksSavedGame& game) {
  return WriteFile(TRIPEAKS_SAVE_HEADER, game, WriteTripeaksBlock);
}

// ---- Reading ----

TSavedGameRead<TKlondikeSavedGame> ReadKlondikeSave(std::string_view bytes, int minCardFields) {
  return ReadFrame<TKlondikeSavedGame>(bytes, KLONDIKE_SAVE_HEADER, [minCardFields](TReader& in, TKlondikeSavedBlock& block, bool first) {
    block.StockPosition = in.NumberLine(false);
    const TStringArray flags = qmSplitCommaSeperatedStringIntoLines(in.Line());
    if (flags.size() >= 7) {
      std::array<int32_t, 7> values{};
      for (size_t i = 0; i < 7; ++i) values[i] = in.Integer(flags[i], kInt32Max);
      block.ColumnFlags = values;
    }
    in.Line();  // "-", whatever it holds
    for (auto& f : block.Foundations) f = in.Card(in.Line(), minCardFields);
    in.Line();
    block.Stock = in.Cards(minCardFields, false);
    block.Tableau = in.Cards(minCardFields, !first);
  });
}

TSavedGameRead<TMatchingSavedGame> ReadMatchingSave(std::string_view bytes, int minCardFields) {
  return ReadFrame<TMatchingSavedGame>(bytes, MATCHING_SAVE_HEADER, [minCardFields](TReader& in, TMatchingSavedBlock& block, bool first) {
    block.StockPosition = in.NumberLine(false);
    in.Line();
    block.Stock = in.Cards(minCardFields, false);
    block.Layout = in.Cards(minCardFields, !first);
  });
}

TSavedGameRead<TTripeaksSavedGame> ReadTripeaksSave(std::string_view bytes, int minCardFields) {
  return ReadFrame<TTripeaksSavedGame>(bytes, TRIPEAKS_SAVE_HEADER, [minCardFields](TReader& in, TTripeaksSavedBlock& block, bool first) {
    block.StockPosition = in.NumberLine(false);
    in.Line();
    block.Stock = in.Cards(minCardFields, false);
    block.Waste = in.Card(in.Line(), minCardFields);
    in.Line();
    block.Layout = in.Cards(minCardFields, !first);
  });
}

std::optional<std::string> ReadSavedGameFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (plat::ReadWholeFile(path, bytes, MaxSavedGameBytes) != plat::FileRead::Read) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}
