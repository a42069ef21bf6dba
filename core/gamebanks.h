#pragma once
// The sound banks start-up fills (effects and the two music tracks). The card
// pictures the card code draws live with the cards (table/cardimages.h).
#include "audio/soundbank.h"

extern TSoundBank sounds;
extern TSoundBank music;

// Drops every bank picture and sound (at the end of the run, while the
// drawing and audio layers still exist).
void ReleaseGameBanks();
