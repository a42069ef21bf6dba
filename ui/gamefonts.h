#pragma once
// The game's seven sizes of the packed font "calibri.ttf", made once at
// start-up and handed to fonts and labels.
#include <memory>

class TImageFont;

extern std::shared_ptr<TImageFont> FontCalibri12;
extern std::shared_ptr<TImageFont> FontCalibri14;
extern std::shared_ptr<TImageFont> FontCalibri16;
extern std::shared_ptr<TImageFont> FontCalibri18;
extern std::shared_ptr<TImageFont> FontCalibri20;
extern std::shared_ptr<TImageFont> FontCalibri25;
extern std::shared_ptr<TImageFont> FontCalibri34;

// Makes the seven fonts from pakManager, smoothed (style 4). A size the store
// cannot make stays none, which draws with the drawing layer's default font.
// Returns the number of fonts made.
int qmLoadGameFonts();
// Drops the seven fonts (at shutdown).
void qmFreeGameFonts();
