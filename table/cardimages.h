#pragma once
// The card pictures the card code draws, taken out of the main image bank
// once start-up has loaded it. Each is the picture of the bank entry named in
// the comment; every one has its handle at its centre.
#include <memory>

class TImage;

extern std::shared_ptr<TImage> CardBackground1Image;  // "cardback1" (also every card's shape)
extern std::shared_ptr<TImage> CardBackground2Image;  // "cardback2"
extern std::shared_ptr<TImage> CardBackground3Image;  // "cardback3"
extern std::shared_ptr<TImage> CardBackground4Image;  // "cardback4"
extern std::shared_ptr<TImage> CardBackground5Image;  // "cardback5"
extern std::shared_ptr<TImage> CardBackground6Image;  // "cardback6"
extern std::shared_ptr<TImage> CardEmptyImage;            // "cardempty"
extern std::shared_ptr<TImage> CardFoundationEmptyImage;  // "cardfoundationempty"
extern std::shared_ptr<TImage> CardStockEmptyImage;       // "cardstockempty"
extern std::shared_ptr<TImage> CardDeniedImage;           // "carddenied"
extern std::shared_ptr<TImage> CardFlipImage;             // "cardflip"
extern std::shared_ptr<TImage> CardHint1Image;            // "cardhint1"
extern std::shared_ptr<TImage> CardHint2Image;            // "cardhint2"
extern std::shared_ptr<TImage> CardMarkedImage;           // "cardmarked"
extern std::shared_ptr<TImage> CardMOImage;               // "cardmo"

// Sets all fifteen from the main bank `images` (a missing entry is the bank's
// fatal not-found report).
void TakeCardImagesFromBank();
// Drops all fifteen (at the end of the run, while the drawing layer exists).
void ReleaseCardImages();
// Back design 1 to 6; nullptr for any other number.
const std::shared_ptr<TImage>& CardBackgroundImage(int design);
