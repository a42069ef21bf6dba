/*
 * Gives a card its picture, its turning effect, its ways of being drawn and the tests of what lies
 * over or under it. A card finds its neighbours through Cards, its pile, and Position, its index
 * there; a higher index lies on top. The cover tests share one collision layer and need a fixed
 * order: clear the layer, enter this card with Collide, then ask IsCardOver about the others.
 * Drawing turns the shared rotation to the card's angle and sets it back afterwards, or later
 * pictures would be turned too.
 */
#include "table/card.h"

#include <algorithm>

#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "platform/gfx/collision.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "table/cardimages.h"
#include "table/cardlist.h"
#include "table/layoutfile.h"

namespace {

// Cards use collision layer 1 only.
constexpr uint32_t kCardLayer = 1;

// Keeps the drawing layer's rotation and alpha and puts them back.
class TKeepRotationAndAlpha {
 public:
  TKeepRotationAndAlpha() : rotation_(plat::GetRotation()), alpha_(plat::GetAlpha()) {}
  // DrawHint depends on this running at its early return as well as at its end.
  ~TKeepRotationAndAlpha() {
    plat::SetRotation(rotation_);
    plat::SetAlpha(alpha_);
  }
  TKeepRotationAndAlpha(const TKeepRotationAndAlpha&) = delete;
  TKeepRotationAndAlpha& operator=(const TKeepRotationAndAlpha&) = delete;

 private:
  float rotation_, alpha_;
};

void DrawCardPicture(const std::shared_ptr<TImage>& image, float x, float y) {
  if (image) plat::DrawImage(*image, x, y, 0);
}

// Card centres are placed at whole pixels, truncated toward zero.
int Truncated(float v) { return LayoutCoordinate(v, 0); }

}  // namespace

// ---- TPileRef ----

TPileRef::TPileRef(TCardList* pile) : anchor_(pile ? pile->Anchor() : nullptr) {}

TPileRef& TPileRef::operator=(TCardList* pile) {
  anchor_ = pile ? pile->Anchor() : nullptr;
  return *this;
}

// ---- Making cards ----

std::shared_ptr<TCard> TCard::Create(std::shared_ptr<TGameImage> image, float x, float y) {
  auto card = std::make_shared<TCard>();
  card->SetImage(std::move(image));
  card->x = x;
  card->y = y;
  card->RotationAngle = 0;
  // A new card is number 1 of hearts until the caller changes it and calls UpdateCardImage again.
  // Position -1 means that it has no place in a pile yet.
  card->CardNumber = 1;
  card->CardSuit = 1;
  card->Position = -1;
  card->UpdateCardImage();
  return card;
}

// The copy shares the pictures and refers to the same pile and Position, but is not added to that
// pile. A running FlipAnimation is not taken over, so the copy shows no flip.
std::shared_ptr<TCard> TCard::Clone() const {
  auto card = Create(image, x, y);
  card->RotationAngle = RotationAngle;
  card->Cards = Cards;
  card->CardImage = CardImage;
  card->Opened = Opened;
  card->CardNumber = CardNumber;
  card->CardSuit = CardSuit;
  card->CardType = CardType;
  card->CardRef = CardRef;
  card->HasCardsOnTop = HasCardsOnTop;
  card->Position = Position;
  card->Dragging = Dragging;
  card->Bezier = Bezier;
  card->HintNumber = HintNumber;
  card->DoDrawHint = DoDrawHint;
  card->AnimationType = AnimationType;
  card->IsMoving = IsMoving;
  return card;
}

int TCard::UpdateCardImage() {
  static const struct {
    TImageBank* Bank;
    const char* Word;
  } suits[] = {{&imagesHearts, "hearts"}, {&imagesDiamonds, "diamonds"}, {&imagesSpades, "spades"},
               {&imagesClubs, "clubs"}};
  // Suits count from 1 and the table from 0: suit 3 with number 12 looks up "spades12" in
  // imagesSpades. A suit outside 1 to 4, like the 0 of an empty place, or a picture that is not
  // found leaves CardImage as it was.
  if (CardSuit < 1 || CardSuit > 4) return 0;
  const auto& suit = suits[CardSuit - 1];
  std::shared_ptr<TGameImage> face = suit.Bank->Find(suit.Word + std::to_string(CardNumber));
  if (face) CardImage = face->image;
  return 0;
}

int TCard::Kill() {
  // The pile may hold the only reference: keep the card alive until done.
  const std::shared_ptr<TCard> self = weak_from_this().lock();
  if (TCardList* pile = Cards.get()) {
    pile->Remove(this);
    pile->UpdatePosition();
  }
  return 0;
}

int TCard::Manage() { return ManageFlipAnimation(); }

int TCard::ManageFlipAnimation() {
  if (!FlipAnimation) return 0;
  FlipAnimation->Manage();
  if (FlipAnimation->Finished) FlipAnimation.reset();
  return 0;
}

// The card counts as open from the start of the effect, and its face is drawn under it. The three
// phases are the 0, 1 and 2 that DrawFlipAnimation tells apart.
void TCard::StartFlip() {
  Opened = 1;
  FlipAnimation = TAnimation::Create(500, 0, 0, 0, 0);
  FlipAnimation->AddPhase(500);
  FlipAnimation->AddPhase(500);
  FlipAnimation->Start();
}

// ---- Drawing ----

int TCard::DrawClosedCard(int showMouseOver, int px, int py, TAnimation* hint1, TAnimation* hint2, int design) {
  plat::SetRotation(RotationAngle);
  if (showMouseOver && IsMouseOver()) DrawMouseOver(px, py);
  if (DoDrawHint) DrawHint(px, py, hint1, hint2);
  DrawCardPicture(CardBackgroundImage(design), px, py);
  plat::SetRotation(0);
  return 0;
}

int TCard::DrawOpenedCard(int showMouseOver, int px, int py, int foundation, int stock, TAnimation* hint1,
                          TAnimation* hint2) {
  // Suit 0 with number 0 marks an empty place, which gets a frame picture instead of a face and no
  // flip effect.
  if (CardSuit == 0 && CardNumber == 0) {
    DrawEmptyCard(px, py, showMouseOver && IsMouseOver() ? 1 : 0, nullptr, foundation, stock, hint1, hint2);
    return 0;
  }
  plat::SetRotation(RotationAngle);
  if (showMouseOver && IsMouseOver()) DrawMouseOver(px, py);
  if (DoDrawHint) DrawHint(px, py, hint1, hint2);
  DrawCardPicture(CardImage, px, py);
  plat::SetRotation(0);
  DrawFlipAnimation();
  return 0;
}

int TCard::DrawEmptyCard(int px, int py, int mouseOver, const TCard* candidate, int foundation, int stock,
                         TAnimation* hint1, TAnimation* hint2) {
  // If both flags are set, stock wins over foundation.
  const std::shared_ptr<TImage>& picture =
      stock ? CardStockEmptyImage : foundation ? CardFoundationEmptyImage : CardEmptyImage;
  plat::SetRotation(RotationAngle);
  // Without mouseOver, the frame still lights up under the mouse when the candidate is a 13 and
  // nothing lies on this place.
  if (mouseOver || (candidate && HasCardsOnTop == 0 && IsMouseOver() && candidate->CardNumber == 13))
    DrawMouseOver(px, py);
  if (DoDrawHint) DrawHint(px, py, hint1, hint2);
  DrawCardPicture(picture, px, py);
  plat::SetRotation(0);
  return 0;
}

int TCard::DrawFoundationCard(const TCardList* dragged, TFoundationPlacer* mode, TAnimation* hint1,
                              TAnimation* hint2) {
  int lit = 0;
  if (dragged && dragged->Count() == 1 && mode && IsMouseOver()) {
    if (const std::shared_ptr<TCard> card = dragged->First()) {
      const std::shared_ptr<TCard> target = mode->PlaceOnFoundation(card);
      // The placer names one target, and this card lights up if it is that one. A card numbered 1
      // needs only some target to exist: it then lights the card under the mouse, unless that has
      // CardType 3.
      if (target.get() == this || (target && card->CardNumber == 1 && CardType != 3)) lit = 1;
    }
  }
  // Collide and IsPointOver truncate in the same way, so the picture and its hit shape share the
  // same pixels: x 12.9 is 12 for both.
  DrawOpenedCard(lit, Truncated(x), Truncated(y), 1, 0, hint1, hint2);
  return 0;
}

int TCard::DrawStockCard(int showMouseOver, TAnimation* hint1, TAnimation* hint2) {
  return DrawOpenedCard(showMouseOver, Truncated(x), Truncated(y), 0, 0, hint1, hint2);
}

// The stock flag matters only while suit and number are both 0; otherwise DrawOpenedCard draws the
// face as usual.
int TCard::DrawStockEmptyCard(int showMouseOver, TAnimation* hint1, TAnimation* hint2) {
  return DrawOpenedCard(showMouseOver, Truncated(x), Truncated(y), 0, 1, hint1, hint2);
}

int TCard::DrawStockDeniedCard() {
  plat::SetRotation(RotationAngle);
  DrawCardPicture(CardDeniedImage, x, y);
  plat::SetRotation(0);
  return 0;
}

int TCard::DrawMarked(int px, int py) {
  plat::SetRotation(RotationAngle);
  DrawCardPicture(CardMarkedImage, px, py);
  plat::SetRotation(0);
  return 0;
}

int TCard::DrawMouseOver(int px, int py) {
  DrawCardPicture(CardMOImage, px, py);
  return 0;
}

int TCard::DrawHint(int px, int py, TAnimation* hint1, TAnimation* hint2) {
  // The callers draw the card's own picture right after the hint, so the angle they set must
  // survive and the hint's fading must not reach that picture.
  TKeepRotationAndAlpha keep;
  plat::SetRotation(RotationAngle);
  TAnimation* timer = HintNumber == 1 ? hint1 : hint2;
  const std::shared_ptr<TImage>& picture = HintNumber == 1 ? CardHint1Image : CardHint2Image;
  // Phase 0 is a pause in which no hint shows. Phases 1 and 3 take their alpha from the timer, and
  // phase 2 keeps the alpha already set.
  if (!timer || !timer->Active || timer->CurrentPhase == 0) return 0;
  if (timer->CurrentPhase == 1) plat::SetAlpha(timer->GetRatioInv());
  if (timer->CurrentPhase == 3) plat::SetAlpha(timer->GetRatio());
  DrawCardPicture(picture, px, py);
  return 0;
}

int TCard::DrawFlipAnimation() {
  if (!FlipAnimation) return 0;
  TKeepRotationAndAlpha keep;
  plat::SetRotation(RotationAngle);
  if (FlipAnimation->Active) {
    if (FlipAnimation->CurrentPhase == 0) plat::SetAlpha(FlipAnimation->GetRatioInv());
    if (FlipAnimation->CurrentPhase == 2) plat::SetAlpha(FlipAnimation->GetRatio());
    DrawCardPicture(CardFlipImage, x, y);
  }
  return 0;
}

// ---- Hit and cover tests ----

int TCard::Collide() const {
  // Adds this card's shape to the layer without clearing it first, so a caller that skips
  // ResetCollisions would also test against shapes entered earlier.
  if (!CardBackground1Image) return 0;
  const float rotation = plat::GetRotation();
  plat::SetRotation(RotationAngle);
  plat::CollideImage(*CardBackground1Image, Truncated(x), Truncated(y), 0, 0, kCardLayer, this);
  plat::SetRotation(rotation);
  return 0;
}

int TCard::IsCardOver(const TCard& other) const {
  // A card made without a sprite image has the shape every card has.
  const TImage* shape = other.image && other.image->image ? other.image->image.get() : CardBackground1Image.get();
  if (!shape) return 0;
  plat::SetRotation(other.RotationAngle);
  // The other card is only tested against the layer, not entered into it, so a loop over a pile
  // keeps comparing with the one card Collide put there.
  const bool hit = !plat::CollideImage(*shape, Truncated(other.x), Truncated(other.y), 0, kCardLayer).empty();
  plat::SetRotation(0);
  return hit ? 1 : 0;
}

int TCard::IsPointOver(int px, int py) const {
  if (!CardBackground1Image) return 0;
  // The card's shape as Collide places it, asked about the one pixel.
  const float rotation = plat::GetRotation();
  plat::SetRotation(RotationAngle);
  const bool hit = plat::ImageCoversPoint(*CardBackground1Image, Truncated(x), Truncated(y), 0, px, py);
  plat::SetRotation(rotation);
  return hit ? 1 : 0;
}

int TCard::IsMouseOver() const { return IsPointOver(qmouse.x, qmouse.y); }

// Only later cards can lie on top: at Position 3 in a pile of five, index 4 alone is tested, and
// the last card returns at once. With Position -1 the loop starts at 0 and tests the whole pile.
int TCard::IsAnyCardsOnTop() const {
  plat::ResetCollisions(kCardLayer);
  Collide();
  const TCardList* pile = Cards.get();
  if (!pile || pile->IsEmpty() || Position == pile->Count() - 1) return 0;
  for (int i = std::max(Position + 1, 0); i < pile->Count(); ++i)
    if (IsCardOver(pile->At(i))) return 1;
  return 0;
}

// Cards with IsMoving set are left out here but count in IsAnyCardsOnTop, so that can answer 1
// while this list is empty.
TCardList TCard::GetAllCardsOnTop() const {
  TCardList found;
  plat::ResetCollisions(kCardLayer);
  Collide();
  const TCardList* pile = Cards.get();
  if (!pile || pile->IsEmpty() || Position == pile->Count() - 1) return found;
  const int count = pile->Count();
  for (int i = std::max(Position + 1, 0); i < count; ++i) {
    std::shared_ptr<TCard> card = pile->ValueAtIndex(i);
    if (!card->IsMoving && IsCardOver(*card)) found.AddLast(std::move(card));
  }
  return found;
}

// Looks at the lower indexes, the cards underneath. The argument is compared with Opened, so 0
// asks for a closed card behind this one. A Position of 0 or -1 leaves nothing to test and gives
// 0.
int TCard::HasOpenedCardBehind(int opened) const {
  plat::ResetCollisions(kCardLayer);
  Collide();
  const TCardList* pile = Cards.get();
  if (!pile) return 0;
  const int end = std::min(Position, pile->Count());
  for (int i = 0; i < end; ++i) {
    const TCard& card = pile->At(i);
    if (&card != this && card.Opened == opened && IsCardOver(card)) return 1;
  }
  return 0;
}

std::string TCard::ToString() const {
  // The letters follow the suit order of UpdateCardImage: suit 2 with number 10 gives "D10", and
  // an empty place gives just "0".
  static const char* const letters[] = {"H", "D", "S", "C"};
  std::string text = CardSuit >= 1 && CardSuit <= 4 ? letters[CardSuit - 1] : "";
  return text + std::to_string(CardNumber);
}
