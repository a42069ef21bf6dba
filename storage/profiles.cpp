/*
 * Keeps players as files in the profile folder and makes one of them current. CreateProfile builds
 * a QMProfile, hooks SaveProfile and LoadProfile into it and calls Load, which finds the player's
 * file or writes it through the save hook. Both hooks take the name from the shared
 * currentProfile, so that must be set before either runs. A refused name has an empty path, which
 * is tested for before a file is touched. TProfile has a larger binary format of its own, whose
 * Save and Load must keep the same field order.
 */
#include "storage/profiles.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>

#include "common/testreport.h"
#include "core/game.h"
#include "core/player_names.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "ui/gametext.h"

std::unique_ptr<QMProfile> currentProfile;
std::function<void(TProfile&)> TProfile::CreateUserFunction;

namespace {

// The five offset integers of the framework file: base + position * step,
// added when writing and taken off when reading (32-bit wrap-around).
constexpr uint32_t kOffsetBase = 0x2B7E1516u;
constexpr uint32_t kOffsetStep = 0x28AED2A6u;

// The sum is done unsigned because it may pass the 32-bit range, where signed overflow would be
// undefined. At position 1 the offset is 0x2B7E1516 + 0x28AED2A6 = 0x542CE7BC, so a value of 3 is
// written as 0x542CE7BF, and reading takes the same offset off to get 3 back.
int32_t Offset(int32_t value, int position, int sign) {
  const uint32_t offset = kOffsetBase + static_cast<uint32_t>(position) * kOffsetStep;
  return static_cast<int32_t>(static_cast<uint32_t>(value) + (sign > 0 ? offset : 0u - offset));
}

std::string Text(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

std::string ProfileFolder() { return Game ? Game->ProfilePath : std::string(); }

// What lies at a path, without following a symbolic link.
enum class Entry { None, File, Other };
Entry EntryAt(const std::string& path) {
  struct stat st;
  // Only an entry that is not there, or a path component that is no folder, counts as None. Any
  // other lstat error gives Other, so callers do not take a path they could not look at for a free
  // one.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Entry::None : Entry::Other;
  return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

// Removes a regular file; nothing there is fine, anything else is refused.
TResult<> RemoveRegularFile(const std::string& path) {
  const Entry entry = EntryAt(path);
  if (entry == Entry::None) return {};
  if (entry == Entry::File && plat::DeleteFile(path)) return {};
  return Fail("Could not delete file '" + path + "'");
}

}  // namespace

// ---- the framework profile ----

std::unique_ptr<TProfile> TProfile::Create(const std::string& name) {
  auto profile = std::make_unique<TProfile>();
  profile->Init(name);
  if (CreateUserFunction) CreateUserFunction(*profile);
  return profile;
}

int TProfile::Init(const std::string& name) {
  Name = name;
  CurrentLevel = 1;
  LockedLevel = 2;
  Score = 0;
  Lives = 3;
  Kills = 0;
  TimeTaken = 0.0;
  Difficulty = 0;
  TipsFlag = 1;
  InstructionsFlag = 1;
  return ClearHints();
}

int TProfile::ClearHints() { return HintsSet(0); }

int TProfile::HintsSet(int value) {
  HintsShown.fill(value);
  return 0;
}

std::string TProfile::FilePath() const { return PlayerFilePath(ProfileFolder(), Name, ".dat"); }

TResult<> TProfile::Save() {
  const std::string path = FilePath();
  const std::string shown = path.empty() ? ProfileFolder() + Name + ".dat" : path;
  const bool written = !path.empty() && plat::AtomicWriteStream(path, [this](TStream& out) {
    const int32_t offsetFields[5] = {CurrentLevel, LockedLevel, Score, Lives, Kills};
    for (int i = 0; i < 5; ++i) out.WriteInt(Offset(offsetFields[i], i, +1));
    out.WriteDouble(TimeTaken);
    out.WriteInt(Difficulty);
    out.WriteInt(TipsFlag);
    out.WriteInt(InstructionsFlag);
    for (int32_t flag : HintsShown) out.WriteInt(flag);
    if (SaveUserFunction) SaveUserFunction(out);
    return true;
  });
  if (!written) return Fail("Could not create file '" + shown + "'");
  return {};
}

TResult<int> TProfile::Load() {
  const std::string path = FilePath();
  if (path.empty()) return Fail(Text("Name Error"));
  // Only a missing profile is made anew; anything else that is there but
  // cannot be read (a folder, a FIFO, a link, a read error, a file no profile
  // comes near in size) is left alone and reported.
  const Entry entry = EntryAt(path);
  if (entry == Entry::None) {
    const TResult<> saved = Save();
    if (!saved) return saved.failure();
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (entry != Entry::File || plat::ReadWholeFile(path, bytes, plat::kMaxPlayerFileBytes) != plat::FileRead::Read)
    return Fail("Could not read file '" + path + "'");
  std::unique_ptr<TStream> in = plat::CreateMemoryStream(std::move(bytes));
  try {
    int32_t* offsetFields[5] = {&CurrentLevel, &LockedLevel, &Score, &Lives, &Kills};
    for (int i = 0; i < 5; ++i) *offsetFields[i] = Offset(in->ReadInt(), i, -1);
    TimeTaken = in->ReadDouble();
    Difficulty = in->ReadInt();
    TipsFlag = in->ReadInt();
    InstructionsFlag = in->ReadInt();
    ClearHints();
    // The fields before the hints take 20 + 8 + 12 = 40 bytes. A 60-byte file thus leaves 20,
    // enough for five flags, and the others keep the 0 from ClearHints. In a full file the loop
    // stops at byte 440, where LoadUserFunction goes on with what SaveUserFunction appended.
    for (int i = 0; i < MAX_HINTS && in->Size() - in->Pos() >= 4; ++i) HintsShown[i] = in->ReadInt();
    if (LoadUserFunction) LoadUserFunction(*in);
  } catch (const std::exception& e) {
    return Fail(std::string(e.what()) + ": " + path);
  }
  in->Close();
  return 1;
}

TResult<int> TProfile::ShowHint(int index, int save) {
  if (index < 0 || index >= MAX_HINTS || HintsShown[index] != 0) return 0;
  HintsShown[index] = 1;
  if (save) {
    const TResult<> saved = Save();
    if (!saved) return saved.failure();
  }
  return 1;
}

// ---- the game profile ----

std::unique_ptr<QMProfile> QMProfile::Create(const std::string& name) {
  // Unlike TProfile::Create this does not call CreateUserFunction, and both hooks are still unset
  // on return: until the caller sets them, Save reports success and Load gives 0 without touching
  // a file.
  auto profile = std::make_unique<QMProfile>();
  profile->Init(name);
  profile->savedata = TSaveData::Create();
  return profile;
}

TResult<> QMProfile::Save() { return SaveFunction ? SaveFunction() : TResult<>{}; }

TResult<int> QMProfile::Load() { return LoadFunction ? LoadFunction() : 0; }

// ---- players ----

std::vector<std::string> ListPlayerNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms report filesystem errors without throwing: a folder that cannot be opened
  // gives an empty list, and a failed step ends the list with the names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so a link to a file passes it and has to be ruled out by
    // is_symlink.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string file = it->path().filename().string();
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".dat") != 0) continue;
    const std::string name = file.substr(0, file.size() - 4);
    if (IsValidPlayerName(name)) names.push_back(name);
  }
  return names;
}

TResult<int> CreateProfile(const std::string& name) {
  if (!Game || !IsValidPlayerName(name)) return Fail(Text("Name Error"));
  Game->ProfileName = name;
  currentProfile = QMProfile::Create(Game->ProfileName);
  currentProfile->SaveFunction = SaveProfile;
  currentProfile->LoadFunction = LoadProfile;
  // Load needs the hooks and the new currentProfile in place. Its result is held back until the
  // settings are updated, so IniUpdate runs even when the load failed; an exception from it takes
  // the place of that result.
  TResult<int> loaded = currentProfile->Load();
  try {
    Game->IniUpdate(1);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return loaded;
}

TResult<> SaveProfile() {
  const std::string name = currentProfile ? currentProfile->Name : std::string();
  const std::string path = PlayerFilePath(ProfileFolder(), name, ".dat");
  static const char one[4] = {1, 0, 0, 0};
  if (path.empty() || !plat::AtomicWriteFile(path, one, sizeof one))
    return Fail(Text("Could Not Create File") + ProfileFolder() + name + ".dat" + "'");
  TestReportSaved(path);
  return {};
}

TResult<int> LoadProfile() {
  const std::string name = currentProfile ? currentProfile->Name : std::string();
  const std::string path = PlayerFilePath(ProfileFolder(), name, ".dat");
  if (path.empty()) return Fail(Text("Name Error"));
  // The value inside is never used: a regular file there makes the player.
  if (EntryAt(path) == Entry::File) return 1;
  const TResult<> saved = currentProfile->Save();
  if (!saved) return saved.failure();
  return 0;
}

int CheckPlayerName(const std::string& name, std::string& error) {
  const std::string path = PlayerFilePath(ProfileFolder(), name, ".dat");
  if (path.empty() || EntryAt(path) != Entry::None) {
    error = Text("Name Error");
    return -1;
  }
  error.clear();
  return 1;
}

TResult<> CustomDeleteProfile(const std::string& name) {
  // The check is needed here because RemoveRegularFile takes an empty path as nothing there, so a
  // refused name would be reported as deleted.
  if (!IsValidPlayerName(name)) return Fail(Text("Name Error"));
  for (const char* suffix : {"ms", "mc", "ts", "tc"}) {
    // For "Bob" this takes Bobms.ini, Bobmc.ini, Bobts.ini and Bobtc.ini. A record that does not
    // exist is no error; the first one that cannot be removed ends the loop and leaves the later
    // ones.
    TResult<> removed = RemoveRegularFile(PlayerFilePath(ProfileFolder(), name, std::string(suffix) + ".ini"));
    if (!removed) return removed;
  }
  return {};
}

TResult<> DeletePlayer(const std::string& name) {
  const std::string path = PlayerFilePath(ProfileFolder(), name, ".dat");
  if (path.empty()) return Fail(Text("Name Error"));
  // The .dat file goes first: if it cannot be removed, the records stay with the player.
  TResult<> removed = RemoveRegularFile(path);
  if (!removed) return removed;
  return CustomDeleteProfile(name);
}
