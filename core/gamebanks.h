#pragma once
// The sound banks start-up fills (effects and the two music tracks) and the
// card pictures the card code draws, taken out of the image bank once the
// images have loaded.
#include <memory>

#include "audio/soundbank.h"

class TImage;

extern TSoundBank sounds;
extern TSoundBank music;

extern std::shared_ptr<TImage> CardBackground1Image;
extern std::shared_ptr<TImage> CardBackground2Image;
extern std::shared_ptr<TImage> CardBackground3Image;
extern std::shared_ptr<TImage> CardBackground4Image;
extern std::shared_ptr<TImage> CardBackground5Image;
extern std::shared_ptr<TImage> CardBackground6Image;
extern std::shared_ptr<TImage> CardEmptyImage;
extern std::shared_ptr<TImage> CardFoundationEmptyImage;
extern std::shared_ptr<TImage> CardStockEmptyImage;
extern std::shared_ptr<TImage> CardDeniedImage;
extern std::shared_ptr<TImage> CardFlipImage;
extern std::shared_ptr<TImage> CardHint1Image;
extern std::shared_ptr<TImage> CardHint2Image;
extern std::shared_ptr<TImage> CardMarkedImage;
extern std::shared_ptr<TImage> CardMOImage;

// Drops every picture and sound above (at the end of the run, while the
// drawing and audio layers still exist).
void ReleaseGameBanks();
