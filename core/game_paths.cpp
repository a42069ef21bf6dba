// The data folder the game reads from and the per-user folder it writes to.
#include <memory>
#include <utility>

#include "common/appname.h"
#include "common/errors.h"
#include "core/game.h"
#include "platform/io/folder_lock.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"

namespace {

std::string AddSlash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path;
  return path + "/";
}

}  // namespace

// The per-user application-data folder ($XDG_DATA_HOME), without its final "/".
std::string ccGetMacProfileUserDataFolder() {
  std::string folder = plat::UserDataFolder();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// There is no folder shared by all users on this system.
std::string ccGetSharedUserDataFolder() { return {}; }
std::string ccGetLinuxSharedUserDataFolder() { return {}; }

int TGame::SetDefaultPaths() {
  // The data sits beside the executable (the data folder ends in "/").
  if (DataInAppBundle == 1) DataPrefix = plat::DataFolder();
  SetImagePath(DataPrefix + "data/graphics");
  SetSoundPath(DataPrefix + "data/sound");
  SetMusicPath(DataPrefix + "data/music");
  SetSpeechPath(DataPrefix + "data/speech");
  SetMenuPath(DataPrefix + "data/menus");
  if (UseCorrectPath)
    SetProfilePath("profiles");
  else
    SetProfilePath(DataPrefix + "data/profiles");
  SetTextPath(DataPrefix + "data/text");
  SetLevelsPath(DataPrefix + "data/levels");
  return 0;
}

int TGame::SetSubPath(const std::string& path, int) {
  SubPath = path.empty() ? std::string() : AddSlash(path);
  if (UseCorrectPath) {
    // Both choices end in the per-user application-data folder: there is no
    // shared all-users folder to prefer. With no home to put it in there is
    // no per-user folder at all (""), never one at the file system's root.
    const std::string base = ccGetMacProfileUserDataFolder();
    SubPath = base.empty() ? std::string() : AddSlash(base) + SubPath;
    ApplySubPath();
  }
  ccErrorPath = SubPath;
  ccSubPath = SubPath;
  return 0;
}

std::string TGame::UserLockFile() const { return SubPath + kAppName + ".lock"; }

TUserFolderHold TGame::HoldUserFolder() {
  if (!UseCorrectPath) {
    UserFolderHeld = true;
    return TUserFolderHold::Guarded;
  }
  DebugInt = 1002;
  if (SubPath.empty()) ccFatalError("Cannot create shared data folder: no home folder was found");
  if (plat::FileType(SubPath) != plat::FILETYPE_DIR && !plat::CreateDir(SubPath, true))
    ccFatalError("Cannot create shared data folder " + SubPath);
  // The folder's own lock cannot be defeated by any name in the folder (a
  // lock file deleted, replaced or made unopenable under the running game),
  // but a network file system holds it on this machine only, and it cannot
  // be taken on a folder its owner may not list. The lock file's lock is held
  // by the file server and needs only leave to write in the folder. The
  // folder's comes first: when another copy holds it, this start leaves
  // before it makes anything, the lock file included.
  plat::TFolderLock folder(SubPath);
  if (folder.State() == plat::TLockState::Busy) return TUserFolderHold::AlreadyRunning;
  plat::TFileLock file(UserLockFile());
  if (file.State() == plat::TLockState::Busy) return TUserFolderHold::AlreadyRunning;
  if (folder.Held()) UserFolderLock = std::make_unique<plat::TFolderLock>(std::move(folder));
  if (file.Held()) UserFileLock = std::make_unique<plat::TFileLock>(std::move(file));
  if (UserFolderLock || UserFileLock) {
    UserFolderHeld = true;
    return TUserFolderHold::Guarded;
  }
  // Where the file system has no locks to give, no copy of the game could
  // take one: the player still plays, and only the guard is lost. Anywhere
  // else a name planted under the lock file's (a link, a FIFO, a file the
  // player may not open) in a folder whose own lock cannot be taken would let
  // a second copy play beside the first and reset its settings as after a
  // crash: the start ends instead.
  if (folder.State() == plat::TLockState::Unsupported || file.State() == plat::TLockState::Unsupported) {
    qmLogToFile("Could not lock folder '" + SubPath + "': its file system takes no locks");
    UserFolderHeld = true;
    return TUserFolderHold::Unguarded;
  }
  return TUserFolderHold::CannotLock;
}

int TGame::SetSubPathWrapper(const std::string& path, int choice) {
  SetDefaultPaths();
  return SetSubPath(path, choice);
}

int TGame::ApplySubPath() { return SetProfilePath(SubPath + ProfilePath); }

int TGame::SetImagePath(const std::string& path) { ImagePath = AddSlash(path); return 0; }
int TGame::SetSoundPath(const std::string& path) { SoundPath = AddSlash(path); return 0; }
int TGame::SetMusicPath(const std::string& path) { MusicPath = AddSlash(path); return 0; }
int TGame::SetSpeechPath(const std::string& path) { SpeechPath = AddSlash(path); return 0; }
int TGame::SetMenuPath(const std::string& path) { MenuPath = AddSlash(path); return 0; }
int TGame::SetProfilePath(const std::string& path) { ProfilePath = AddSlash(path); return 0; }
int TGame::SetTextPath(const std::string& path) { TextPath = AddSlash(path); return 0; }
int TGame::SetLevelsPath(const std::string& path) { LevelsPath = AddSlash(path); return 0; }

int TGame::DeleteAllProfiles() {
  for (const std::string& name : plat::ListRegularFiles(ProfilePath))
    if (plat::ExtractExt(name) == "dat") plat::DeleteFile(ProfilePath + name);
  return 0;
}

int TGame::ProfileFolderInUse() {
  if (plat::FileType(ProfilePath) != plat::FILETYPE_DIR) ccFatalError("Failed to read directory '" + ProfilePath + "'");
  for (const std::string& name : plat::ListRegularFiles(ProfilePath))
    if (name != ".dat" && plat::ExtractExt(name) == "dat") return 1;
  return 0;
}
