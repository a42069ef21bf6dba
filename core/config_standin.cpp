/*
 * Carries two settings between ConfigValues and the lines of ConfigIni, in either direction.
 */
#include "core/config_standin.h"

#include <string>

#include "common/inilines.h"
#include "common/stringhelpers.h"

TIniFile ConfigIni;
TConfigValues ConfigValues;

int ConfigIniFill() {
  // Clearing first keeps repeated updates from adding the same keys twice.
  ConfigIni.Clear();
  ConfigIni.Add("ShowTimer", std::to_string(ConfigValues.ShowTimer));
  ConfigIni.Add("FirstRun", std::to_string(ConfigValues.FirstRun));
  return 0;
}

int ConfigIniExtract() {
  // A key not found leaves its value alone; for a repeated key the last line wins.
  for (const TIniLine& line : ConfigIni) {
    const std::string name = ccUpper(line.Name);
    if (name == "SHOWTIMER") ConfigValues.ShowTimer = ccStringToInt(line.Value);
    if (name == "FIRSTRUN") ConfigValues.FirstRun = ccStringToInt(line.Value);
  }
  return 0;
}

int ConfigIniUpdate() {
  ConfigIniFill();
  if (!ConfigIni.FileName.empty()) ConfigIni.Save();
  return 0;
}
