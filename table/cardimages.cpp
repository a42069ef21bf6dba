/*
 * Holds one shared picture per card graphic and fills or empties the whole set by walking a single
 * table that pairs each global with its bank name. The globals are null until
 * TakeCardImagesFromBank runs on a loaded bank, and null again after ReleaseCardImages.
 */
#include "table/cardimages.h"

#include "graphics/imagebank.h"
#include "platform/gfx/image.h"

std::shared_ptr<TImage> CardBackground1Image;
std::shared_ptr<TImage> CardBackground2Image;
std::shared_ptr<TImage> CardBackground3Image;
std::shared_ptr<TImage> CardBackground4Image;
std::shared_ptr<TImage> CardBackground5Image;
std::shared_ptr<TImage> CardBackground6Image;
std::shared_ptr<TImage> CardEmptyImage;
std::shared_ptr<TImage> CardFoundationEmptyImage;
std::shared_ptr<TImage> CardStockEmptyImage;
std::shared_ptr<TImage> CardDeniedImage;
std::shared_ptr<TImage> CardFlipImage;
std::shared_ptr<TImage> CardHint1Image;
std::shared_ptr<TImage> CardHint2Image;
std::shared_ptr<TImage> CardMarkedImage;
std::shared_ptr<TImage> CardMOImage;

namespace {

struct TNamedCardImage {
  // Points at the global itself, not at its picture: that address is fixed, so the table can be
  // constexpr while the pictures change at run time.
  std::shared_ptr<TImage>* Global;
  const char* Name;
};

// Both loops below walk only this table, so a global without a row here would stay null.
constexpr TNamedCardImage kCardImages[] = {
    {&CardBackground1Image, "cardback1"},
    {&CardBackground2Image, "cardback2"},
    {&CardBackground3Image, "cardback3"},
    {&CardBackground4Image, "cardback4"},
    {&CardBackground5Image, "cardback5"},
    {&CardBackground6Image, "cardback6"},
    {&CardEmptyImage, "cardempty"},
    {&CardFoundationEmptyImage, "cardfoundationempty"},
    {&CardStockEmptyImage, "cardstockempty"},
    {&CardDeniedImage, "carddenied"},
    {&CardFlipImage, "cardflip"},
    {&CardHint1Image, "cardhint1"},
    {&CardHint2Image, "cardhint2"},
    {&CardMarkedImage, "cardmarked"},
    {&CardMOImage, "cardmo"},
};

}  // namespace

void TakeCardImagesFromBank() {
  for (const auto& [global, name] : kCardImages) {
    // An absent entry makes the global null; it does not keep an earlier picture.
    std::shared_ptr<TGameImage> entry = images.Find(name);
    *global = entry ? entry->image : nullptr;
  }
}

void ReleaseCardImages() {
  for (const auto& entry : kCardImages) entry.Global->reset();
}

const std::shared_ptr<TImage>& CardBackgroundImage(int design) {
  // The function returns a reference, so the null answer needs an object that outlives the call.
  static const std::shared_ptr<TImage> none;
  switch (design) {
    case 1: return CardBackground1Image;
    case 2: return CardBackground2Image;
    case 3: return CardBackground3Image;
    case 4: return CardBackground4Image;
    case 5: return CardBackground5Image;
    case 6: return CardBackground6Image;
    default: return none;
  }
}
