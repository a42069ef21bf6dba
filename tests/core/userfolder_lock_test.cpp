// The per-user folder's guard against a second copy of the game: the lock of
// the folder itself and the lock of "Tarnwick.lock" in it, as a start takes
// them.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/game.h"
#include "platform/io/folder_lock.h"
#include "tests/core/core_fixture.h"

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
  WriteText(user_ + "Tarnwick.ini", "SOUND VOLUME=77\r\n");
  WriteText(user_ + "inichanged.dat", "");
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
    EXPECT_FALSE(Game->HoldUserFolder());
    Game.reset();
    EXPECT_EQ(Contents(), before);
  }

  fs::remove(lockFile_);
  MakeGame();
  ASSERT_TRUE(Game->HoldUserFolder());
  EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Busy);
  EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Busy);
  EXPECT_EQ(ReadText(lockFile_), "");
  EXPECT_FALSE(Exists(user_ + "log.txt")) << ReadText(user_ + "log.txt");
  Game.reset();
  EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Held) << "the lock outlived the game";
  EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Held) << "the lock outlived the game";
}

// A folder its owner may write and search but not list (mode 0300) cannot
// be opened to take its own lock: the lock file guards it. The game plays
// without the guard, and says so in its log, only where neither lock can be
// taken.
TEST_F(UserFolderLockTest, AFolderItsOwnerCannotListIsGuardedByTheLockFile) {
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not bind root";
  ASSERT_EQ(chmod(user_.c_str(), 0300), 0);
  MakeGame();
  ASSERT_TRUE(Game->HoldUserFolder());
  EXPECT_EQ(plat::TFileLock(lockFile_).State(), TState::Busy);
  EXPECT_FALSE(Exists(user_ + "log.txt"));
  Game.reset();

  // Nothing lockable under the file's name either: no guard at all.
  ASSERT_EQ(chmod(user_.c_str(), 0700), 0);
  fs::remove(lockFile_);
  fs::create_symlink(home_ + "/elsewhere", lockFile_);
  ASSERT_EQ(chmod(user_.c_str(), 0300), 0);
  MakeGame();
  ASSERT_TRUE(Game->HoldUserFolder());
  EXPECT_NE(ReadText(user_ + "log.txt").find("Could not lock folder '" + user_ + "'"), std::string::npos)
      << ReadText(user_ + "log.txt");
  EXPECT_FALSE(Exists(home_ + "/elsewhere"));
}

// Whatever stands under the lock file's name, the folder's lock guards, and
// nothing is made through a link planted there.
TEST_F(UserFolderLockTest, ANameUnderTheLockFilesNameLeavesTheFolderLockToGuard) {
  fs::create_symlink(home_ + "/elsewhere", lockFile_);
  MakeGame();
  ASSERT_TRUE(Game->HoldUserFolder());
  EXPECT_EQ(plat::TFolderLock(user_).State(), TState::Busy);
  EXPECT_FALSE(Exists(home_ + "/elsewhere")) << "a file was made through the link";
  EXPECT_FALSE(Exists(user_ + "log.txt")) << ReadText(user_ + "log.txt");
}

}  // namespace
