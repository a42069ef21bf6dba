/*
 * Keeps two integers in step with an ini file through the one shared ConfigIni. Saving refills
 * that object from the caller's values first, so what it held before does not reach the file.
 * Reading names the file, seeds the object with the defaults, loads and copies back. While the
 * file name is empty, an update succeeds without writing.
 */
#include "storage/gameconfig.h"

#include <exception>

#include "common/errors.h"
#include "core/game.h"
#include "core/shutdown.h"

TIniFile ConfigIni;

int ConfigIniFill(const TConfigValues& values) {
  ConfigIni.Clear();
  ConfigIni.Add("ShowTimer", std::to_string(values.ShowTimer));
  ConfigIni.Add("FirstRun", std::to_string(values.FirstRun));
  return 0;
}

int ConfigIniExtract(TConfigValues& values) {
  for (const TIniLine& line : ConfigIni) {
    if (line.Name == "SHOWTIMER") values.ShowTimer = IniTextToInt(line.Value);
    else if (line.Name == "FIRSTRUN") values.FirstRun = IniTextToInt(line.Value);
  }
  return 0;
}

namespace {

// Runs a load or save of the ini file; its thrown failure becomes the result.
template <class F>
TResult<> Guarded(F step) {
  try {
    step();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return {};
}

}  // namespace

TResult<> ConfigIniUpdate(const TConfigValues& values) {
  ConfigIniFill(values);
  if (ConfigIni.FileName.empty()) return {};
  return Guarded([] { ConfigIni.Save(); });
}

TResult<> ConfigIniRead(const std::string& subPath, TConfigValues& values) {
  ConfigIni.FileName = subPath + "config";
  ConfigIniFill(values);
  int loaded = 0;
  TResult<> result = Guarded([&loaded] { loaded = ConfigIni.Load(); });
  // Runs after a failure too: lines that did not load still hold the seeded values.
  ConfigIniExtract(values);
  if (result && loaded != 0)
    return Fail("Could not read file '" + ConfigIni.FileName + ".ini'", kConfigLeftAlone);
  return result;
}

// The lambdas keep references, so both variables must outlive the shutdown link.
void InstallConfigShutdownLink(int32_t& showTimer, int32_t& firstRun) {
  TShutdownLink& link = ShutdownLink();
  link.FirstRun = [&firstRun] { return firstRun; };
  link.SetFirstRun = [&firstRun](int v) { firstRun = v; };
  link.ConfigIniUpdate = [&showTimer, &firstRun] {
    if (TResult<> result = ConfigIniUpdate({showTimer, firstRun}); !result) throw TIniSaveError(result.error());
  };
}
