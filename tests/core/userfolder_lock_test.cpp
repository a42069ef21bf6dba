// The per-user folder's guard against a second copy of the game: the lock of
// the folder itself and the lock of "Tarnwick.lock" in it, as a start takes
// them.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include "core/game.h"
#include "platform/io/folder_lock.h"
#include "tests/core/core_fixture.h"
#include "tests/support/failing_lock_call.h"

// Names the outcome in a failure's message.
void PrintTo(TUserFolderHold hold, std::ostream* out) {
  static const char* const names[] = {"Guarded", "Unguarded", "AlreadyRunning", "CannotLock"};
  *out << names[static_cast<int>(hold)];
}

namespace {

namespace fs = std::filesystem;
using TState = plat::TLockState;

class UserFolderLockTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    fs::create_directories(user_);
    lockFile_ = user_ + "Tarnwick.lock";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(user_, fs::perms::owner_all, ec);
    CoreFixture::TearDown();
  }

  // Each name in the per-user folder with its bytes ("<other>" for anything
  // but a regular file).
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(user_))
      contents[entry.path().filename()] =
          entry.is_regular_file() && !entry.is_symlink() ? ReadText(entry.path()) : "<other>";
    return contents;
  }

  // The settings of a copy that changed them and has not ended (or crashed):
  // what a second copy must leave alone.
  void ChangedSettingsAsAfterACrash() const {
    WriteText(user_ + "Tarnwick.ini", "SOUND VOLUME=77\r\n");
    WriteText(user_ + "inichanged.dat", "");
  }

  std::string lockFile_;
};

// A lock another program holds on the lock file, as a copy of the game on
// another machine sharing the folder over the network holds it.
class TLockFileHolder {
 public:
  explicit TLockFileHolder(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~TLockFileHolder() {
    if (fd_ >= 0) close(fd_);
  }
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// A start leaves, with nothing made or changed, when another copy holds the
// folder's lock (on this machine) or the lock file's (through a file server,
// from another machine); with neither held elsewhere, it takes both.
TEST_F(UserFolderLockTest, AStartLeavesWhenEitherLockIsHeldElsewhere) {
  const struct {
    const char* what;
    bool folderHeld, fileHeld, lockFileThere;
  } cases[] = {
      {"the folder's lock, no lock file there", true, false, false},
      {"the folder's lock", true, false, true},
      {"the lock file's lock", false, true, true},
      {"both", true, true, true},
  };
  ChangedSettingsAsAfterACrash();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(lockFile_, ec);
    if (c.lockFileThere) WriteText(lockFile_, "");
    std::optional<plat::TFolderLock> folder;
    std::optional<TLockFileHolder> file;
    if (c.folderHeld) {
      ASSERT_TRUE(folder.emplace(user_).Held());
    }
    if (c.fileHeld) {
      ASSERT_TRUE(file.emplace(lockFile_).Held());
    }
    const auto before = Contents();
    MakeGame();
    EXPECT_EQ(Game->HoldUserFolder(), TUserFolderHold::AlreadyRunning);
    Game.reset();
    EXPECT_EQ(Contents(), before);
  }

  fs::remove(lockFile_);
  MakeGame();
  ASSERT_EQ(Game->HoldUserFolder(), TUserFolderHold::Guarded);
  EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Busy);
  EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Busy);
  EXPECT_EQ(ReadText(lockFile_), "");
  EXPECT_FALSE(Exists(user_ + "log.txt")) << ReadText(user_ + "log.txt");
  Game.reset();
  EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Held) << "the lock outlived the game";
  EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Held) << "the lock outlived the game";
}

// A folder its owner may write and search but not list (mode 0300) cannot
// be opened to take its own lock: the lock file alone guards it. Anything
// else under that name (a link, a FIFO, a folder, a file the player may not
// open) takes no lock and would let a second copy play beside the first: the
// start ends instead, with nothing made or written, no log, and nothing made
// through a link.
TEST_F(UserFolderLockTest, AFolderItsOwnerCannotListIsGuardedByTheLockFile) {
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not bind root";
  const struct {
    const char* what;
    std::function<void(const std::string& at, const std::string& home)> plant;
    TUserFolderHold expected;
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, TUserFolderHold::Guarded},
      {"an old lock file", [](const std::string& at, const std::string&) { WriteText(at, "old"); },
       TUserFolderHold::Guarded},
      {"a dangling link",
       [](const std::string& at, const std::string& home) { fs::create_symlink(home + "/elsewhere", at); },
       TUserFolderHold::CannotLock},
      {"a link to a file",
       [](const std::string& at, const std::string& home) {
         WriteText(home + "/kept", "kept");
         fs::create_symlink(home + "/kept", at);
       },
       TUserFolderHold::CannotLock},
      {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       TUserFolderHold::CannotLock},
      {"a folder", [](const std::string& at, const std::string&) { fs::create_directory(at); },
       TUserFolderHold::CannotLock},
      {"a file of mode 000",
       [](const std::string& at, const std::string&) {
         WriteText(at, "");
         fs::permissions(at, fs::perms::none);
       },
       TUserFolderHold::CannotLock},
  };
  ChangedSettingsAsAfterACrash();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(lockFile_, ec);
    c.plant(lockFile_, home_);
    const auto before = Contents();
    ASSERT_EQ(chmod(user_.c_str(), 0300), 0);
    MakeGame();
    EXPECT_EQ(Game->HoldUserFolder(), c.expected);
    if (c.expected == TUserFolderHold::Guarded) {
      EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Busy);
    }
    Game.reset();
    ASSERT_EQ(chmod(user_.c_str(), 0700), 0);
    EXPECT_FALSE(Exists(user_ + "log.txt")) << ReadText(user_ + "log.txt");
    if (c.expected == TUserFolderHold::CannotLock) {
      EXPECT_EQ(Contents(), before);
    }
    EXPECT_FALSE(Exists(home_ + "/elsewhere")) << "a file was made through the link";
    if (Exists(home_ + "/kept")) {
      EXPECT_EQ(ReadText(home_ + "/kept"), "kept");
    }
  }
}

// Only where the lock call itself says the file system has no locks does
// the game play without the guard, saying so in its log: no copy could take
// a lock there. A name that is no file under the lock file's name in a folder
// that cannot be opened leaves no lock call to ask, so the start ends as on
// any file system.
struct TLockCallCase {
  const char* what;
  bool unlisted;  // mode 0300
  int error;      // the lock call's answer
  bool linkPlanted;
  TUserFolderHold expected;
};

class LockCallFailureTest : public UserFolderLockTest {
 protected:
  void ExpectHold(const TLockCallCase& c) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(lockFile_, ec);
    fs::remove(user_ + "log.txt", ec);
    if (c.linkPlanted) fs::create_symlink(home_ + "/elsewhere", lockFile_);
    const auto before = Contents();
    if (c.unlisted) {
      ASSERT_EQ(chmod(user_.c_str(), 0300), 0);
    }
    {
      const TFailingLockCall failing(c.error);
      MakeGame();
      EXPECT_EQ(Game->HoldUserFolder(), c.expected);
    }
    Game.reset();
    ASSERT_EQ(chmod(user_.c_str(), 0700), 0);
    if (c.expected == TUserFolderHold::Unguarded) {
      EXPECT_NE(
          ReadText(user_ + "log.txt").find("Could not lock folder '" + user_ + "': its file system takes no locks"),
          std::string::npos)
          << ReadText(user_ + "log.txt");
    } else {
      EXPECT_EQ(Contents(), before);
    }
    EXPECT_FALSE(Exists(home_ + "/elsewhere")) << "a file was made through the link";
  }
};

TEST_F(LockCallFailureTest, OnlyAFileSystemWithoutLocksLetsTheGamePlayUnguarded) {
  for (const TLockCallCase& c : {
           TLockCallCase{"no lock service", false, ENOLCK, false, TUserFolderHold::Unguarded},
           TLockCallCase{"the call not supported, a link planted", false, EOPNOTSUPP, true,
                         TUserFolderHold::Unguarded},
       }) {
    ExpectHold(c);
  }
}

TEST_F(LockCallFailureTest, OnlyAFileSystemWithoutLocksLetsTheGamePlayUnguardedInAFolderItsOwnerCannotList) {
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not bind root";
  for (const TLockCallCase& c : {
           TLockCallCase{"no lock service", true, ENOLCK, false, TUserFolderHold::Unguarded},
           TLockCallCase{"the call refused as invalid", true, EINVAL, false, TUserFolderHold::Unguarded},
           TLockCallCase{"no lock service, a link planted", true, ENOLCK, true, TUserFolderHold::CannotLock},
       }) {
    ExpectHold(c);
  }
}

// Whatever stands under the lock file's name, the folder's lock guards, and
// nothing is made through a link planted there.
TEST_F(UserFolderLockTest, ANameUnderTheLockFilesNameLeavesTheFolderLockToGuard) {
  const struct {
    const char* what;
    std::function<void(const std::string& at, const std::string& home)> plant;
  } cases[] = {
      {"a dangling link",
       [](const std::string& at, const std::string& home) { fs::create_symlink(home + "/elsewhere", at); }},
      {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& at, const std::string&) { fs::create_directory(at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(lockFile_, ec);
    c.plant(lockFile_, home_);
    MakeGame();
    ASSERT_EQ(Game->HoldUserFolder(), TUserFolderHold::Guarded);
    EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Busy);
    Game.reset();
    EXPECT_FALSE(Exists(home_ + "/elsewhere")) << "a file was made through the link";
    EXPECT_FALSE(Exists(user_ + "log.txt")) << ReadText(user_ + "log.txt");
  }
}

}  // namespace
