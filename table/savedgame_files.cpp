/*
 * Turns live cards, clock and score into values a save may hold, and judges values read back
 * before a game takes them. Writing clamps to the same limits that loading checks, so a score or
 * time written here passes IsLoadableFrame. Paths are confined to the profile folder, and text is
 * screened for control characters before the codec parses it. The state used is global: Game,
 * GamePlay, TimeClock and the image bank.
 */
#include "table/savedgame_files.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/gameclock.h"
#include "common/testreport.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/io/clock.h"
#include "platform/io/files.h"
#include "storage/savegamemanager.h"
#include "table/card.h"
#include "table/cardlist.h"
#include "table/gameplay.h"
#include "table/tabletext.h"

namespace {

int32_t SavedCoordinate(float v) {
  // NaN passes through clamp unchanged, and converting it to an integer is undefined. Clamping
  // before the cast likewise keeps huge values in range; -3.7 becomes -3.
  if (std::isnan(v)) return 0;
  const float limit = static_cast<float>(MaxSavedCoordinate);
  return static_cast<int32_t>(std::clamp(v, -limit, limit));
}

}  // namespace

std::string ProfileSaveFile(const std::string& path, const std::string& extension) {
  if (!Game || Game->ProfilePath.empty()) return std::string();
  const std::string& folder = Game->ProfilePath;
  // A path equal to the folder is refused too, since no name would be left for substr to hand on.
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return std::string();
  return SaveGameFilePath(folder, path.substr(folder.size()), extension);
}

std::string WriteProfileSave(const std::string& path, const std::string& extension,
                             const std::function<std::string()>& make) {
  const std::string file = ProfileSaveFile(path, extension);
  // The short circuit keeps make from running without a file name. A refused path and a failed
  // write both fall through to the same message.
  if (!file.empty() && plat::AtomicWriteFile(file, make())) {
    TestReportSaved(file);
    return std::string();
  }
  return TableText("Could Not Create File") + path + "." + extension + "'";
}

std::optional<std::string> ReadSaveText(const std::string& path) {
  std::optional<std::string> bytes = ReadSavedGameFile(path);
  if (bytes && !HoldsOnlyText(*bytes)) bytes.reset();
  return bytes;
}

TSavedCard SavedCardOf(const TCard& card) {
  TSavedCard saved;
  saved.X = SavedCoordinate(card.x);
  saved.Y = SavedCoordinate(card.y);
  saved.CardSuit = card.CardSuit;
  saved.CardNumber = card.CardNumber;
  saved.Opened = card.Opened;
  saved.RotationAngle = card.RotationAngle;
  return saved;
}

void SetFlightAtItsEnd(TCard& card) {
  if (!card.Bezier) return;
  auto path = std::make_shared<TBezier>(*card.Bezier);
  path->t = 1;
  path->currSpeed = 0;
  path->goBackward = 0;
  // The card switches to the new path after the copy is complete, so other holders of the old path
  // see no change.
  card.Bezier = std::move(path);
}

bool IsDeckCard(const TSavedCard& card) {
  return card.CardSuit >= 1 && card.CardSuit <= 4 && card.CardNumber >= 1 && card.CardNumber <= 13 &&
         (card.Opened == 0 || card.Opened == 1);
}

bool IsStockPositionIn(int32_t position, size_t count) {
  // An empty list admits just -1. Comparing in 64 signed bits matters: against a size_t, -1 would
  // turn into a huge unsigned number and fail.
  return position >= -1 && static_cast<int64_t>(position) < static_cast<int64_t>(count);
}

bool HoldsOnlyText(std::string_view bytes) {
  for (const char ch : bytes) {
    // Through a signed char, bytes from 0x80 up would be negative and count as control characters;
    // as unsigned they pass, so UTF-8 text is accepted.
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool IsLoadableFrame(int32_t elapsed, int32_t score) {
  return elapsed >= 0 && elapsed <= MaxLoadedScoreOrTime && score >= 0 && score <= MaxLoadedScoreOrTime;
}

int32_t SavedElapsedNow() { return std::clamp<int32_t>(qmTimeSub(plat::MilliSecs(), TimeClock), 0, MaxLoadedScoreOrTime); }

std::vector<TSavedCard> SavedCardsOf(const TCardList& pile) {
  std::vector<TSavedCard> cards;
  for (const auto& card : pile) cards.push_back(SavedCardOf(*card));
  return cards;
}

void AddSavedCards(TCardList& pile, const std::vector<TSavedCard>& cards) {
  const auto back = images.Find("cardback1");
  for (const TSavedCard& s : cards) pile.AddNew(s.X, s.Y, back, s.CardSuit, s.CardNumber, s.Opened, s.RotationAngle);
}

namespace {

bool IsLoadableBlockOf(int32_t stockPosition, const std::vector<TSavedCard>& stock,
                       const std::vector<TSavedCard>& layout, const std::optional<TSavedCard>& waste) {
  // The waste card counts toward the limit: 600 in stock, 399 in the layout and a waste card make
  // 1000 and pass; one more is refused.
  if (stock.size() + layout.size() + (waste ? 1 : 0) > MaxSavedBlockCards) return false;
  for (const auto* list : {&stock, &layout})
    for (const TSavedCard& card : *list)
      if (!IsDeckCard(card)) return false;
  if (waste && !IsDeckCard(*waste)) return false;
  // The position indexes the stock alone, so the layout's size plays no part in its range.
  return IsStockPositionIn(stockPosition, stock.size());
}

}  // namespace

bool IsLoadableBlock(const TMatchingSavedBlock& block) {
  return IsLoadableBlockOf(block.StockPosition, block.Stock, block.Layout, std::nullopt);
}

bool IsLoadableBlock(const TTripeaksSavedBlock& block) {
  return IsLoadableBlockOf(block.StockPosition, block.Stock, block.Layout, block.Waste);
}

int32_t SavedScoreNow() { return std::clamp(GamePlay.Score, 0, MaxLoadedScoreOrTime); }
