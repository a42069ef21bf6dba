#pragma once
// The game's own small config file, "config" + ".ini" in the per-user folder:
// whether the in-game clock is shown (SHOWTIMER) and whether this is the
// program's first run (FIRSTRUN). Start-up reads it once; the options
// screen's OK and the program's end write it. Every write rebuilds the two
// lines from the values, so the values are the one source of truth while the
// program runs.
#include <cstdint>
#include <string>

#include "common/inifile.h"
#include "common/result.h"

struct TConfigValues {
  int32_t ShowTimer = 0;  // not 0: the in-game screen draws the game clock
  int32_t FirstRun = 1;   // not 0 until the program's first end
};

// The one ini file of the config; its FileName is SubPath + "config".
extern TIniFile ConfigIni;

// Empties ConfigIni and declares "ShowTimer" and "FirstRun" with the values.
// Returns 0.
int ConfigIniFill(const TConfigValues& values);
// Copies the values of the lines named SHOWTIMER and FIRSTRUN (exact names)
// into values; other lines are skipped. Returns 0.
int ConfigIniExtract(TConfigValues& values);
// Fill, then save the file. With no file name yet (start-up never got as far
// as reading it) nothing is written. A failed save keeps the old file and
// returns the save's message.
TResult<> ConfigIniUpdate(const TConfigValues& values);
// Start-up's read: names the file subPath + "config", declares the keys with
// the values' current contents, loads the file (which rewrites it with the
// two lines) and copies the stored values back. A file that is there but
// cannot be read is left as it is: the failure then has the Code
// kConfigLeftAlone and the values keep their defaults; any other failure is
// the rewrite's.
TResult<> ConfigIniRead(const std::string& subPath, TConfigValues& values);
inline constexpr int kConfigLeftAlone = 1;

// Points the shutdown steps at the first-run flag and at the config file's
// save of both values (the current game's ShowTimer and FirstRun); a failed
// save is raised as the settings files raise theirs, and shutdown logs it.
void InstallConfigShutdownLink(int32_t& showTimer, int32_t& firstRun);
