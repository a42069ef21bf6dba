// The crash-safety script's helper. "write FOLDER" rewrites every kind of
// player file in FOLDER, a per-user folder laid out as the game's (settings
// and config beside "profiles/", which holds the rest), one after another,
// forever, through the game's own save code; the script kills it with SIGKILL
// at random moments. Every version of a file carries its number everywhere in
// it (every value, score, card), so a torn file, an empty file or a mix of
// two versions fails the check. The settings name the player "Crash", so a
// start of the game over the folder reads that player's file too. "check
// FOLDER" reads every file back through the game's readers and exits 1 when
// any is not a whole version; like the next start, it first removes the
// temporary files the killed writer left, and none may remain.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/inifile.h"
#include "core/game.h"
#include "platform/io/files.h"
#include "storage/gameconfig.h"
#include "storage/levelrecords.h"
#include "storage/profiles.h"
#include "storage/solitairehighscorelist.h"
#include "table/layoutfile.h"
#include "table/savedgame_codec.h"

namespace {

constexpr int kFillerKeys = 40;
constexpr int kLayoutCards = 120;
constexpr int kSaveCards = 52;
constexpr int kRecordLevels = 60;

constexpr const char* kPlayer = "Crash";

std::string folder;    // the per-user folder
std::string profiles;  // its "profiles/"
int failures = 0;

void Fail(const std::string& file, const std::string& why) {
  std::printf("BAD %s: %s\n", file.c_str(), why.c_str());
  ++failures;
}

std::string ReadAll(const std::string& path, bool& ok) {
  std::string bytes;
  ok = false;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
    ok = true;
  }
  return bytes;
}

// ---- Settings: an ini file whose every value is the version ----

void WriteSettings(int n) {
  TIniFile ini;
  ini.FileName = folder + "Tarnwick";
  ini.Add("VERSION NO", std::to_string(n));
  ini.Add("PROFILE NAME", kPlayer);
  for (int i = 0; i < kFillerKeys; ++i) ini.Add("KEY " + std::to_string(i), std::to_string(n));
  ini.Save();
}

void CheckSettings() {
  TIniFile ini;
  ini.FileName = folder + "Tarnwick";
  ini.Add("VERSION NO", "missing");
  ini.Add("PROFILE NAME", "missing");
  for (int i = 0; i < kFillerKeys; ++i) ini.Add("KEY " + std::to_string(i), "missing");
  bool ok;
  const std::string bytes = ReadAll(folder + "Tarnwick.ini", ok);
  if (!ok) return;  // never written yet
  if (bytes.empty()) return Fail("Tarnwick.ini", "empty");
  ini.Load();
  const std::string version = ini.Find("VERSION NO")->Value;
  if (ini.Find("PROFILE NAME")->Value != kPlayer) return Fail("Tarnwick.ini", "player missing");
  for (const auto& line : ini)
    if (line.Name != "PROFILE NAME" && line.Value != version) return Fail("Tarnwick.ini", "mixed or missing values");
}

// ---- config.ini ----

void WriteConfig(int n) {
  ConfigIni.FileName = folder + "config";
  (void)ConfigIniUpdate(TConfigValues{n, n});
}

void CheckConfig() {
  bool ok;
  const std::string bytes = ReadAll(folder + "config.ini", ok);
  if (!ok) return;
  if (bytes.empty()) return Fail("config.ini", "empty");
  TConfigValues values{-1, -2};
  (void)ConfigIniRead(folder, values);
  if (values.ShowTimer != values.FirstRun || values.ShowTimer < 0) Fail("config.ini", "torn");
}

// ---- High scores ----

void WriteScores(int n) {
  TSolitaireHighScoreList table;
  table.filepath = profiles + "klondike.hsdat";
  for (int i = 0; i < TSolitaireHighScoreList::numPositions; ++i) table.Add("Player" + std::to_string(i), n);
  (void)table.Save();
}

void CheckScores() {
  bool ok;
  const std::string bytes = ReadAll(profiles + "klondike.hsdat", ok);
  if (!ok) return;
  TSolitaireHighScoreList table;
  if (!table.Decode(bytes) || table.Entries.size() != TSolitaireHighScoreList::numPositions)
    return Fail("klondike.hsdat", "torn or empty");
  for (const auto& e : table.Entries)
    if (e.score != table.Entries.front().score) return Fail("klondike.hsdat", "mixed scores");
}

// ---- Profiles ----

void WriteProfile(int n) {
  TProfile profile;
  profile.Init(kPlayer);
  profile.CurrentLevel = profile.LockedLevel = profile.Score = profile.Lives = profile.Kills = n;
  profile.Difficulty = profile.TipsFlag = profile.InstructionsFlag = n;
  profile.HintsSet(n);
  (void)profile.Save();
}

void CheckProfile() {
  if (!std::filesystem::exists(profiles + kPlayer + ".dat")) return;
  TProfile profile;
  profile.Init(kPlayer);
  profile.HintsSet(-1);
  const TResult<int> read = profile.Load();
  if (!read || *read != 1) return Fail("Crash.dat", "unreadable: " + read.error());
  const int n = profile.Score;
  bool same = profile.CurrentLevel == n && profile.LockedLevel == n && profile.Lives == n && profile.Kills == n;
  for (int32_t hint : profile.HintsShown) same = same && hint == n;
  if (!same) Fail("Crash.dat", "torn");
}

// ---- Completion records: every level line carries the version ----

void WriteRecords(int n) {
  TIniFile record;
  record.FileName = profiles + kPlayer + "ms";
  for (int i = 1; i <= kRecordLevels; ++i) record.Add("L" + std::to_string(i), std::to_string(n));
  record.Save();
}

void CheckRecords() {
  bool ok;
  const std::string bytes = ReadAll(profiles + kPlayer + "ms.ini", ok);
  if (!ok) return;
  if (bytes.empty()) return Fail("Crashms.ini", "empty");
  TIniFile record;
  (void)qmCreateCompletedIniFileObject(profiles + kPlayer + "ms", record);
  if (record.Lines.size() != kRecordLevels) return Fail("Crashms.ini", "torn");
  for (const auto& line : record)
    if (line.Value != record.Lines.front().Value) return Fail("Crashms.ini", "mixed");
}

// ---- Layouts ----

void WriteLayout(int n) {
  std::string text = std::string(LAYOUT_HEADER) + "\r\n";
  // Every card on the games' table, so that the layout stays one they take.
  for (int i = 0; i < kLayoutCards; ++i) text += FormatLayoutLine(n % 700, i, static_cast<float>(n % 360)) + "\r\n";
  plat::AtomicWriteFile(profiles + "mine.layout", text);
}

void CheckLayout() {
  bool ok;
  const std::string bytes = ReadAll(profiles + "mine.layout", ok);
  if (!ok) return;
  int cards = 0, x = -1;
  size_t start = bytes.find('\n');
  while (start != std::string::npos && start + 1 < bytes.size()) {
    const size_t end = bytes.find('\n', start + 1);
    const auto line = ParseLayoutLine(std::string_view(bytes).substr(start + 1, end - start - 1));
    if (!line || (x >= 0 && line->X != x)) return Fail("mine.layout", "torn");
    x = line->X;
    ++cards;
    start = end;
  }
  if (cards != kLayoutCards) Fail("mine.layout", "torn or empty");
}

// ---- The three saved games ----

template <class Block>
void FillCards(std::vector<TSavedCard>& cards, int n) {
  for (int i = 0; i < kSaveCards; ++i) cards.push_back(TSavedCard{n % MaxSavedCoordinate, i, 1 + i % 4, 1 + i % 13, 1, 0});
}

void WriteSaves(int n) {
  TKlondikeSavedGame k;
  k.Elapsed = k.Score = n;
  FillCards<TKlondikeSavedBlock>(k.Second.Tableau, n);
  plat::AtomicWriteFile(profiles + "game.ksave", WriteKlondikeSave(k));
  TMatchingSavedGame m;
  m.Elapsed = m.Score = n;
  FillCards<TMatchingSavedBlock>(m.Second.Layout, n);
  plat::AtomicWriteFile(profiles + "game.msave", WriteMatchingSave(m));
  TTripeaksSavedGame t;
  t.Elapsed = t.Score = n;
  FillCards<TTripeaksSavedBlock>(t.Second.Layout, n);
  plat::AtomicWriteFile(profiles + "game.tsave", WriteTripeaksSave(t));
}

template <class Read>
void CheckSave(const std::string& name, Read read) {
  bool ok;
  const std::string bytes = ReadAll(profiles + name, ok);
  if (!ok) return;
  const auto game = read(bytes);
  if (!game.Ok) return Fail(name, "refused: " + game.Problem);
  const auto& cards = [&]() -> const std::vector<TSavedCard>& {
    if constexpr (requires { game.Value.Second.Tableau; }) return game.Value.Second.Tableau;
    else return game.Value.Second.Layout;
  }();
  if (game.Value.Score != game.Value.Elapsed || cards.size() != kSaveCards) return Fail(name, "torn");
  for (const auto& card : cards)
    if (card.X != game.Value.Score % MaxSavedCoordinate) return Fail(name, "mixed");
}

int Check() {
  // As the next start does first: the temporary files of killed writers go.
  const int removed = plat::RemoveStaleTemporaries(folder, true);
  CheckSettings();
  CheckConfig();
  CheckScores();
  CheckProfile();
  CheckRecords();
  CheckLayout();
  CheckSave("game.ksave", [](std::string_view b) { return ReadKlondikeSave(b); });
  CheckSave("game.msave", [](std::string_view b) { return ReadMatchingSave(b); });
  CheckSave("game.tsave", [](std::string_view b) { return ReadTripeaksSave(b); });
  int temporaries = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos) ++temporaries;
  std::printf("removed %d left %d\n", removed, temporaries);
  if (temporaries != 0) Fail("folder", "temporary files left");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s write|check FOLDER\n", argv[0]);
    return 2;
  }
  folder = std::string(argv[2]) + "/";
  profiles = folder + "profiles/";
  std::filesystem::create_directories(profiles);
  ccGraphicalErrors = 0;
  TGameLinks links;
  Game = std::make_unique<TQuillmereGame>();
  Game->ProfilePath = profiles;
  Game->SubPath = folder;
  if (std::string(argv[1]) == "check") return Check();
  // Starts from a version of its own so that runs never repeat one.
  for (int n = static_cast<int>(static_cast<long long>(getpid()) * 1000 % 1000000000);; ++n) {
    WriteSettings(n);
    WriteConfig(n);
    WriteScores(n);
    WriteProfile(n);
    WriteRecords(n);
    WriteLayout(n);
    WriteSaves(n);
  }
}
