#include "core/gamebanks.h"

#include "graphics/imagebank.h"
#include "platform/gfx/image.h"

TSoundBank sounds;
TSoundBank music;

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

void ReleaseGameBanks() {
  for (auto* p : {&CardBackground1Image, &CardBackground2Image, &CardBackground3Image, &CardBackground4Image,
                  &CardBackground5Image, &CardBackground6Image, &CardEmptyImage, &CardFoundationEmptyImage,
                  &CardStockEmptyImage, &CardDeniedImage, &CardFlipImage, &CardHint1Image, &CardHint2Image,
                  &CardMarkedImage, &CardMOImage})
    p->reset();
  for (TImageBank* bank : {&images, &imagesHearts, &imagesDiamonds, &imagesSpades, &imagesClubs})
    bank->Items.clear();
  sounds.Items.clear();
  music.Items.clear();
}
