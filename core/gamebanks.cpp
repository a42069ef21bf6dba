/*
 * Holds the two sound banks and empties them after the five picture banks.
 */
#include "core/gamebanks.h"

#include "graphics/imagebank.h"
#include "platform/gfx/image.h"

TSoundBank sounds;
TSoundBank music;

void ReleaseGameBanks() {
  for (TImageBank* bank : {&images, &imagesHearts, &imagesDiamonds, &imagesSpades, &imagesClubs})
    bank->Items.clear();
  sounds.Items.clear();
  music.Items.clear();
}
