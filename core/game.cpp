// The game object's fields, its settings file and the crash recovery.
#include "core/game.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "common/appname.h"
#include "common/errors.h"
#include "common/gamelink.h"
#include "common/inilines.h"
#include "common/stringhelpers.h"
#include "core/keys.h"
#include "core/player_names.h"
#include "core/screen.h"
#include "platform/io/clock.h"
#include "platform/io/folder_lock.h"
#include "platform/io/files.h"
#include "platform/io/random.h"
#include "platform/io/stream.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"

const char* const VERSION_NO = "0.1";
const char* const APP_NAME = kAppName;
const int FADE_SPEED = 500;
int StartTime = 0;
std::string InstallationURL = "https://www.quillmere-games.example/tarnwick/getting-started?id=tarnwick";

std::unique_ptr<TQuillmereGame> Game;
std::function<void(const std::string&, const std::string&)> GameAlert = [](const std::string& title,
                                                                          const std::string& text) {
  plat::Alert(title, text);
};

int IniTextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    if (digit >= base) break;
    value = value * base + digit;
    if (value > (int64_t{1} << 32)) value = int64_t{1} << 32;  // keep going without overflow
  }
  if (negative) value = -value;
  return static_cast<int>(static_cast<uint32_t>(value));  // wraps like a 32-bit int
}

TGame::TGame() : ExitScreen(std::make_unique<TExitScreen>()) {
  VersionNumber = VERSION_NO;
  // Durations converted before the clock first starts use the normal rate.
  FixedRateLogic.CalcMS();
}

TGame::~TGame() = default;

std::string TGame::SettingsFilePath() const { return Ini.FileName + ".ini"; }

namespace {

// The markers live in the per-user folder, or in "data/" when it is not used;
// "" when there is no per-user folder (no home), so none is read or written
// wherever the game happened to be started.
std::string MarkerPath(const TGame& game, const std::string& name) {
  if (!game.UseCorrectPath) return "data/" + name;
  return game.SubPath.empty() ? std::string() : game.SubPath + name;
}

// Creates an empty marker file; a marker that cannot be written is logged and
// the program goes on (it only steers the next start's recovery).
void WriteMarker(const std::string& path) {
  if (path.empty()) return;
  if (!plat::AtomicWriteFile(path, std::string())) qmLogToFile("Could not write " + path);
}

// The lines of a text file, split at LF with every CR dropped (no empty line
// after a final break), read without asking for write access: the installed
// defaults are read-only. False when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  if (plat::ReadWholeFile(path, bytes, plat::kMaxPlayerFileBytes) != plat::FileRead::Read) return false;
  const std::string text(bytes.begin(), bytes.end());
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::erase(line, '\r');
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// The bytes of the shipped defaults with every line whose key is PROFILE NAME
// replaced; CR LF after every line. False when they cannot be read.
bool RestoredDefaults(const std::string& defaultsPath, const std::string& profileName, std::string& out) {
  std::vector<std::string> lines;
  if (!ReadTextLines(defaultsPath, lines)) return false;
  out.clear();
  for (auto& line : lines) {
    if (ccUpper(ccIniFirstString(line)) == "PROFILE NAME") line = "PROFILE NAME=" + profileName;
    out += line + "\r\n";
  }
  return true;
}

// The value of the first line whose key is `key` (upper case); "" when the
// file or the line is missing.
std::string ReadIniValue(const std::string& path, const std::string& key) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return {};
  for (const auto& line : lines)
    if (ccUpper(ccIniFirstString(line)) == key) return ccIniLastString(line);
  return {};
}

}  // namespace

int TGame::Init(int driverChoice, int) {
  DebugInt = 1;
  plat::SeedRnd(plat::ClockSeed());
  FixedRateLogic.Label = "Ticks   ";
  LogicTime.Label = "Logic   ";
  DrawTime.Label = "Draw    ";
  CodeTime.Label = "Code    ";
  FPS.Label = "FPS     ";

  if (UseCorrectPath) {
    DebugInt = 1001;
    if (plat::FileType(SubPath) != plat::FILETYPE_DIR) {
      DebugInt = 1002;
      if (!plat::CreateDir(SubPath, true)) ccFatalError("Cannot create shared data folder " + SubPath);
    }
    // What a write cut short by a crash or a kill left behind.
    plat::RemoveStaleTemporaries(SubPath, true);
  }

  DebugInt = 3;
  Ini.FileName = UseCorrectPath ? SubPath + APP_NAME : plat::StripExt(ccAppFileNonDebug());
  DebugInt = 4;
  IniFill();

  DebugInt = 5;
  const std::string defaults = DataPrefix + "data/default.ini";
  if (plat::FileType(SettingsFilePath()) == plat::FILETYPE_NONE && plat::FileType(defaults) == plat::FILETYPE_FILE) {
    DebugInt = 5001;
    plat::CopyFile(defaults, SettingsFilePath());
  }
  DebugInt = 5002;
  // A settings file that is there but cannot be read is left as it is (the
  // defaults are used) and logged.
  if (Ini.Load() != 0) qmLogToFile("Could not read file '" + SettingsFilePath() + "'");
  DebugInt = 6;
  IniExtract();

  DebugInt = 6001;
  if (plat::FileType(ProfilePath) != plat::FILETYPE_DIR) {
    DebugInt = 6002;
    if (!plat::CreateDir(ProfilePath, false)) ccFatalError("Cannot create shared profiles folder " + ProfilePath);
  }

  DebugInt = 7;
  SetFlipSync();

  DebugInt = 8;
  std::string driver;
  if (driverChoice <= 0) driver = SoundDriver == "None" ? "FreeAudio" : SoundDriver;
  else if (driverChoice == 1) driver = "FreeAudio";
  else if (driverChoice == 2) driver = "DirectSound";
  else if (driverChoice == 3) driver = "OpenAL Generic Software";
  DebugInt = 8001;
  if (!driver.empty()) ChangeSoundDriver(driver, 0);
  DebugInt = 8002;
  SoundDriver = "OpenAL";
  ChangeSoundDriver("OpenAL", 0);

  DebugInt = 8004;
  FixedRateLogic.Create();

  DebugInt = 2;
  MusicChannel = plat::AllocChannel();
  SpeechChannel = plat::AllocChannel();
  EscapeChannel = plat::AllocChannel();
  DebugInt = 9;
  return 0;
}

int TGame::IniFill() {
  auto i = [](int v) { return std::to_string(v); };
  Ini.Clear();
  Ini.Add("Version No", VERSION_NO);
  Ini.Add("Full Screen", i(FullScreen));
  Ini.Add("Sound", i(Sound));
  Ini.Add("Music", i(Music));
  Ini.Add("Speech", i(Speech));
  Ini.Add("Sound Volume", i(SoundVolume));
  Ini.Add("Music Volume", i(MusicVolume));
  Ini.Add("Speech Volume", i(SpeechVolume));
  Ini.Add("Fade", i(Fade));
  Ini.Add("Particles", i(Particles));
  Ini.Add("Portal Splash", i(PortalSplash));
  Ini.Add("Portal Splash2", i(PortalSplash2));
  Ini.Add("Intro", i(IntroShow));
  Ini.Add("VSync", i(VSync));
  Ini.Add("Driver", i(Driver));
  Ini.Add("Sound Driver", SoundDriver);
  Ini.Add("Full Screen Process Priority", i(FullScreenProcess));
  Ini.Add("Full Screen Thread Priority", i(FullScreenThread));
  Ini.Add("Windowed Process Priority", i(WindowedProcess));
  Ini.Add("Windowed Thread Priority", i(WindowedThread));
  Ini.Add("Profile Name", ProfileName);
  Ini.Add("Region", i(Region));
  Ini.Add("Sub-Region", i(SubRegion));
  return 0;
}

int TGame::IniExtract() {
  struct IntKey {
    const char* name;
    int TGame::*field;
  };
  static const IntKey kInts[] = {
      {"FULL SCREEN", &TGame::FullScreen},
      {"SOUND", &TGame::Sound},
      {"MUSIC", &TGame::Music},
      {"SPEECH", &TGame::Speech},
      {"SOUND VOLUME", &TGame::SoundVolume},
      {"MUSIC VOLUME", &TGame::MusicVolume},
      {"SPEECH VOLUME", &TGame::SpeechVolume},
      {"FADE", &TGame::Fade},
      {"PARTICLES", &TGame::Particles},
      {"PORTAL SPLASH", &TGame::PortalSplash},
      {"PORTAL SPLASH2", &TGame::PortalSplash2},
      {"INTRO", &TGame::IntroShow},
      {"VSYNC", &TGame::VSync},
      {"DRIVER", &TGame::Driver},
      {"FULL SCREEN PROCESS PRIORITY", &TGame::FullScreenProcess},
      {"FULL SCREEN THREAD PRIORITY", &TGame::FullScreenThread},
      {"WINDOWED PROCESS PRIORITY", &TGame::WindowedProcess},
      {"WINDOWED THREAD PRIORITY", &TGame::WindowedThread},
      {"REGION", &TGame::Region},
      {"SUB-REGION", &TGame::SubRegion},
  };
  for (const TIniLine& line : Ini) {
    const std::string name = ccUpper(line.Name);
    if (name == "VERSION NO") {
      VersionNumber = line.Value;
    } else if (name == "SOUND DRIVER") {
      SoundDriver = line.Value;
    } else if (name == "PROFILE NAME") {
      // The name becomes part of the profile paths: a bad one counts as no name.
      ProfileName = IsValidPlayerName(line.Value) ? line.Value : std::string();
    } else {
      for (const auto& key : kInts)
        if (name == key.name) this->*key.field = IniTextToInt(line.Value);
    }
  }
  return 0;
}

int TGame::IniUpdate(int markChanged) {
  IniFill();
  Ini.Save();
  if (markChanged) WriteMarker(MarkerPath(*this, "inichanged.dat"));
  return 0;
}

int TGame::MakeGoodExit() {
  if (Game) WriteMarker(MarkerPath(*Game, "goodexit.dat"));
  return 0;
}

int TGame::CheckGoodExit() {
  const std::string goodExit = MarkerPath(*this, "goodexit.dat");
  const std::string iniChanged = MarkerPath(*this, "inichanged.dat");
  if (goodExit.empty()) return 0;
  if (plat::FileType(goodExit) != plat::FILETYPE_NONE) {
    plat::DeleteFile(goodExit);
  } else if (plat::FileType(iniChanged) != plat::FILETYPE_NONE) {
    // The settings file has not been named yet (Init does that): use the name
    // Init will give it.
    const std::string settings =
        (UseCorrectPath ? SubPath + APP_NAME : plat::StripExt(ccAppFileNonDebug())) + ".ini";
    std::string profile = ReadIniValue(settings, "PROFILE NAME");
    if (!IsValidPlayerName(profile)) profile.clear();
    // A restore that cannot be made or written (the defaults unreadable, a
    // full disk) leaves the player's settings as they are, name and all, and
    // keeps the marker, so that the start after another crash tries again.
    const std::string defaults = DataPrefix + "data/default.ini";
    std::string restored;
    if (!RestoredDefaults(defaults, profile, restored)) {
      qmLogToFile("Default settings not restored: could not read file '" + defaults + "'");
      return 0;
    }
    // Replaces the old file only once the new one is complete.
    if (!plat::AtomicWriteFile(settings, restored)) {
      qmLogToFile("Default settings not restored: could not write file '" + settings + "'");
      return 0;
    }
    if (GameAlert) GameAlert(APP_NAME, "Default ini file restored!");
  }
  plat::DeleteFile(iniChanged);
  return 0;
}
