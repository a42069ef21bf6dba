/*
 * Keeps an ordered pile of cards and the link by which cards find their owner. Each pile has a
 * heap cell holding its own address; its cards share that cell, so a move rewrites one pointer and
 * destruction sets it to null. The list operations change only the order, so callers renumber with
 * UpdatePosition afterwards. UpdateCardsOnTop must run before the two methods that set faces from
 * HasCardsOnTop. Layout files are read into new cards and written from the cards' centres and
 * angles.
 */
#include "table/cardlist.h"

#include <algorithm>
#include <iostream>

#include "common/errors.h"
#include "common/testreport.h"
#include "graphics/imagebank.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "table/layoutfile.h"
#include "table/tabletext.h"

namespace {

// Adds only the closing quote, so the text behind the key has to bring the opening one.
std::string FileMessage(const std::string& key, const std::string& path) { return TableText(key) + path + "'"; }

}  // namespace

TCardList::TCardList() : anchor_(std::make_shared<TCardList*>(this)) {}

TCardList::~TCardList() {
  if (anchor_) *anchor_ = nullptr;
}

TCardList::TCardList(TCardList&& other) noexcept
    : CurrentPosition(other.CurrentPosition), items_(std::move(other.items_)), anchor_(std::move(other.anchor_)) {
  *anchor_ = this;
  other.items_.clear();
  // The emptied pile gets a cell of its own, because its destructor and a later assignment write
  // through anchor_.
  other.anchor_ = std::make_shared<TCardList*>(&other);
}

TCardList& TCardList::operator=(TCardList&& other) noexcept {
  // Without this test a self-move would null the pile's own cell and then clear its cards.
  if (this == &other) return *this;
  *anchor_ = nullptr;  // the cards that named this pile lose it
  CurrentPosition = other.CurrentPosition;
  items_ = std::move(other.items_);
  // The old cell had to be nulled before this line, which gives up the pile's only way to reach
  // it.
  anchor_ = std::move(other.anchor_);
  *anchor_ = this;
  other.items_.clear();
  other.anchor_ = std::make_shared<TCardList*>(&other);
  return *this;
}

// ---- List operations ----

std::shared_ptr<TCard> TCardList::ValueAtIndex(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return items_[static_cast<size_t>(i)];
}

void TCardList::AddLast(std::shared_ptr<TCard> card) { items_.push_back(std::move(card)); }

void TCardList::AddFirst(std::shared_ptr<TCard> card) { items_.insert(items_.begin(), std::move(card)); }

void TCardList::InsertAfter(std::shared_ptr<TCard> card, const TCard* after) {
  const int i = IndexOf(after);
  if (i < 0) {
    AddLast(std::move(card));
    return;
  }
  items_.insert(items_.begin() + i + 1, std::move(card));
}

// Erases the first match only. If the pile held the last share, the card is destroyed here, so a
// caller that still needs it must hold its own shared_ptr.
bool TCardList::Remove(const TCard* card) {
  const int i = IndexOf(card);
  if (i < 0) return false;
  items_.erase(items_.begin() + i);
  return true;
}

void TCardList::Clear() { items_.clear(); }

int TCardList::IndexOf(const TCard* card) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == card) return static_cast<int>(i);
  return -1;
}

// ---- The pile ----

std::shared_ptr<TCard> TCardList::AddNew(int x, int y, std::shared_ptr<TGameImage> image, int suit, int number,
                                         int opened, float rotation) {
  std::shared_ptr<TCard> card = TCard::Create(std::move(image), static_cast<float>(x), static_cast<float>(y));
  card->Cards = this;
  // Count is read before the append: in a pile of three cards the new one gets Position 3.
  card->Position = Count();
  card->CardSuit = suit;
  card->CardNumber = number;
  card->Opened = opened;
  card->RotationAngle = rotation;
  // The face depends on suit and number, so this must follow both assignments.
  card->UpdateCardImage();
  AddLast(card);
  return card;
}

// An empty pile answers 1.
int TCardList::AreAllCardsOpened() const {
  return std::all_of(items_.begin(), items_.end(), [](const auto& card) { return card->Opened != 0; }) ? 1 : 0;
}

TCardList TCardList::Clone() const {
  TCardList copy;
  for (const auto& card : items_) {
    copy.AddLast(card->Clone());
    // A cloned card still names the source pile, so it is redirected here. Naming a local is sound
    // because the cell follows the pile when it is returned.
    copy.Last()->Cards = &copy;
  }
  return copy;
}

int TCardList::Manage() {
  for (const auto& card : items_) card->Manage();
  return 0;
}

// Writes suit before number, so the Queen of spades prints as "3-12".
int TCardList::PrintContent() const {
  std::string line;
  for (const auto& card : items_) line += std::to_string(card->CardSuit) + "-" + std::to_string(card->CardNumber) + " ";
  std::cout << line << std::endl;
  return 0;
}

int TCardList::SetAsEmptyCards() {
  for (const auto& card : items_) card->CardNumber = card->CardSuit = 0;
  return 0;
}

// Stores the result for later readers, so it goes stale as soon as cards move, join or leave.
int TCardList::UpdateCardsOnTop() {
  for (const auto& card : items_) card->HasCardsOnTop = card->IsAnyCardsOnTop();
  return 0;
}

// With CurrentPosition 3, cards 0 to 3 get x 215, 220, 225 and 230; the top card always lands on
// 230. Cards after CurrentPosition keep their place, and -1 moves none.
int TCardList::UpdateLocation() {
  const int k = CurrentPosition;
  for (int i = 0; i <= k && i < Count(); ++i) {
    items_[static_cast<size_t>(i)]->x = static_cast<float>(230 - 5 * k + 5 * i);
    items_[static_cast<size_t>(i)]->y = 70;
  }
  return 0;
}

// Works both ways: a covered card is also turned face down, at once and without a flip.
int TCardList::UpdateOpenedBasedOnCardsOnTop() {
  for (const auto& card : items_) card->Opened = card->HasCardsOnTop == 0 ? 1 : 0;
  return 0;
}

int TCardList::UpdatePosition() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->Position = static_cast<int32_t>(i);
  return 0;
}

// Only ever turns cards up. StartFlip opens the card, so calling this again does not restart a
// running flip.
int TCardList::UpdateSetOpenedIfNoCardsOnTop() {
  for (const auto& card : items_)
    if (card->Opened == 0 && card->HasCardsOnTop == 0) card->StartFlip();
  return 0;
}

// ---- The layout file ----

TResult<> TCardList::ReadCards(const std::string& path, int offsetX, int offsetY, TLayoutOrigin origin) {
  // Only a regular file of a size a layout can have is read at all: a folder,
  // a FIFO, a dangling link or a file far over the largest layout is refused
  // before a byte is read (and never waited on).
  std::vector<uint8_t> bytes;
  if (plat::ReadWholeFile(path, bytes, plat::kMaxPlayerFileBytes) != plat::FileRead::Read)
    return Fail(FileMessage("Could Not Read File", path));

  // A damaged layout is refused whole: dealing the cards it still holds would
  // play a different table from the one the file was made for.
  const auto cards =
      ParseLayoutText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), origin);
  // An unreadable and a damaged file give the same message.
  if (!cards) return Fail(FileMessage("Could Not Read File", path));

  // Clearing waits until the whole file has parsed, which is what leaves the old pile intact on
  // failure.
  Clear();
  const std::shared_ptr<TGameImage> back = images.Find("cardback1");
  // The file holds no card values, so every card starts as a face-down Ace of hearts until the
  // caller assigns others.
  for (const TLayoutLine& card : *cards) AddNew(offsetX + card.X, offsetY + card.Y, back, 1, 1, 0, card.Angle);
  return TResult<>{};
}

int TCardList::LoadCards(const std::string& path, int offsetX, int offsetY) {
  const TResult<> result = ReadCards(path, offsetX, offsetY, TLayoutOrigin::Shipped);
  if (!result) ccFatalError(result.error());
  return 1;
}

// Subtracts the offset that ReadCards adds, so use the same one for both. Fractions are lost: x
// 412.7 with offset 400 is saved as 12 and read back as 412. Suit, number and face are not saved.
TResult<> TCardList::SaveCards(const std::string& path, int offsetX, int offsetY) const {
  std::string text = std::string(LAYOUT_HEADER) + "\r\n";
  for (const auto& card : items_)
    text += FormatLayoutLine(LayoutCoordinate(card->x, offsetX), LayoutCoordinate(card->y, offsetY),
                             card->RotationAngle) +
            "\r\n";
  if (!plat::AtomicWriteFile(path, text)) return Fail(FileMessage("Could Not Create File", path));
  TestReportSaved(path);
  return TResult<>{};
}
