#pragma once
// STAND-IN for the player-data layer's config file ("config" + ".ini" with
// the keys SHOWTIMER and FIRSTRUN) and the two values of the current game it
// keeps. The player-data layer sits above the core, so shutdown reaches it
// only through ShutdownLink() (see shutdown.h); these are its defaults until
// that layer installs its own.
#include "common/inifile.h"

struct TConfigValues {
  int ShowTimer = 0;
  int FirstRun = 1;
};

extern TIniFile ConfigIni;
extern TConfigValues ConfigValues;

int ConfigIniFill();
int ConfigIniExtract();
// Saves the config file; with no file name yet (start-up has not read it)
// there is nothing to save to and nothing is written.
int ConfigIniUpdate();
