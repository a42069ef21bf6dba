// The advisory locks that keep a second copy of the game off a per-user
// folder: the folder's own and the one on a file in it.
#include "platform/io/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "tests/platform_io/temp_dir.h"
#include "tests/support/failing_lock_call.h"

namespace {

using TState = plat::TLockState;
namespace fs = std::filesystem;

constexpr int kOtherUser = 65534;

// What another process finds when it tries a lock of that kind on the path
// now, as the given user (-1: as this one).
template <class TLock>
TState StateForAnotherProcess(const std::string& path, int uid = -1) {
  const pid_t child = fork();
  if (child == 0) {
    if (uid >= 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(9);
    _exit(static_cast<int>(TLock(path).State()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  const bool reported = WIFEXITED(status) && WEXITSTATUS(status) <= static_cast<int>(TState::Unsupported);
  return reported ? static_cast<TState>(WEXITSTATUS(status)) : TState::Unavailable;
}

TState FolderStateElsewhere(const std::string& path, int uid = -1) {
  return StateForAnotherProcess<plat::TFolderLock>(path, uid);
}
TState FileStateElsewhere(const std::string& path, int uid = -1) {
  return StateForAnotherProcess<plat::TFileLock>(path, uid);
}

TEST(FolderLock, OneHolderAtATimeUntilItGoes) {
  TTempDir dir;
  const std::string path = dir / "user";
  fs::create_directory(path);
  {
    plat::TFolderLock first(path);
    ASSERT_EQ(first.State(), TState::Held);
    // A second open, in this process or another, finds it taken.
    EXPECT_EQ(plat::TFolderLock(path).State(), TState::Busy);
    EXPECT_EQ(FolderStateElsewhere(path), TState::Busy);
    // Moved, the lock stays held by its new owner.
    plat::TFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    EXPECT_EQ(FolderStateElsewhere(path), TState::Busy);
  }
  EXPECT_EQ(FolderStateElsewhere(path), TState::Held);
  EXPECT_TRUE(fs::is_empty(path)) << "taking the lock wrote into the folder";
}

// Whatever is done to the names in the folder, and to the folder's own mode,
// the lock stays where it is: it is the folder's, not a file's.
TEST(FolderLock, NothingDoneInsideTheFolderFreesItsLock) {
  TTempDir dir;
  const std::string path = dir / "user";
  fs::create_directory(path);
  std::ofstream(path + "/Tarnwick.lock").close();
  plat::TFolderLock held(path);
  ASSERT_TRUE(held.Held());
  fs::create_symlink(path, dir / "link");

  fs::remove(path + "/Tarnwick.lock");
  EXPECT_EQ(FolderStateElsewhere(path), TState::Busy) << "a file deleted";
  fs::create_symlink(dir / "elsewhere", path + "/Tarnwick.lock");
  EXPECT_EQ(FolderStateElsewhere(path), TState::Busy) << "a link planted";
  fs::remove(path + "/Tarnwick.lock");
  ASSERT_EQ(mkfifo((path + "/Tarnwick.lock").c_str(), 0600), 0);
  EXPECT_EQ(FolderStateElsewhere(path), TState::Busy) << "a FIFO planted";
  fs::remove(path + "/Tarnwick.lock");
  fs::create_directory(path + "/Tarnwick.lock");
  EXPECT_EQ(FolderStateElsewhere(path), TState::Busy) << "a folder planted";
  EXPECT_EQ(FolderStateElsewhere(dir / "link"), TState::Busy) << "through a link to the folder";
}

// Another user whose folder it is, made read-only, with a lock file in it
// that user cannot open at all: the folder's lock still keeps that user's
// second copy off, and the lock file takes none.
TEST(FolderLockAsRoot, AnotherUsersReadOnlyFolderStillGuards) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  TTempDir dir;
  const std::string path = dir / "user";
  fs::create_directory(path);
  plat::TFolderLock held(path);
  ASSERT_TRUE(held.Held());
  const int fd = open((path + "/Tarnwick.lock").c_str(), O_CREAT | O_WRONLY, 0);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0711), 0);
  ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(path.c_str(), 0555), 0);
  EXPECT_EQ(FolderStateElsewhere(path, kOtherUser), TState::Busy) << "a read-only folder";
  EXPECT_EQ(FileStateElsewhere(path + "/Tarnwick.lock", kOtherUser), TState::Unavailable);
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

TEST(FolderLock, ANameThatIsNoFolderTakesNoLock) {
  TTempDir dir;
  dir.Put("file", "");
  fs::create_symlink(dir / "target", dir / "link");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string name : {"missing", "file", "link", "fifo"})
    EXPECT_EQ(plat::TFolderLock(dir / name).State(), TState::Unavailable) << name;
  EXPECT_FALSE(fs::exists(dir / "target")) << "a link was followed into a new folder";
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(FileLock, OneHolderAtATimeUntilItGoes) {
  TTempDir dir;
  const std::string path = dir / "Tarnwick.lock";
  {
    plat::TFileLock first(path);
    ASSERT_EQ(first.State(), TState::Held);
    EXPECT_EQ(plat::TFileLock(path).State(), TState::Busy);
    EXPECT_EQ(FileStateElsewhere(path), TState::Busy);
    plat::TFileLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    EXPECT_EQ(FileStateElsewhere(path), TState::Busy);
  }
  EXPECT_EQ(FileStateElsewhere(path), TState::Held);
  // A lock another program takes on the file (a copy of the game on another
  // machine, through the file server) keeps it off as well.
  const int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(plat::TFileLock(path).State(), TState::Busy);
  close(other);
  EXPECT_EQ(plat::TFileLock(path).State(), TState::Held);
}

// The file is made when nothing has its name, empty and private; an old one
// is taken as it is. Anything else under the name takes no lock and is left
// as it was: no link followed or made into a file, no FIFO waited on.
TEST(FileLock, OnlyARegularFileOrNothingUnderTheNameTakesTheLock) {
  const struct {
    const char* what;
    std::function<void(const TTempDir&)> plant;
    TState expected;
    const char* name = "Tarnwick.lock";
  } cases[] = {
      {"nothing", [](const TTempDir&) {}, TState::Held},
      {"an old file", [](const TTempDir& dir) { dir.Put("Tarnwick.lock", "old bytes"); }, TState::Held},
      {"a link to a file",
       [](const TTempDir& dir) {
         dir.Put("target", "kept");
         fs::create_symlink(dir / "target", dir / "Tarnwick.lock");
       },
       TState::Unavailable},
      {"a dangling link", [](const TTempDir& dir) { fs::create_symlink(dir / "target", dir / "Tarnwick.lock"); },
       TState::Unavailable},
      {"a FIFO", [](const TTempDir& dir) { ASSERT_EQ(mkfifo((dir / "Tarnwick.lock").c_str(), 0600), 0); },
       TState::Unavailable},
      {"a folder", [](const TTempDir& dir) { fs::create_directory(dir / "Tarnwick.lock"); }, TState::Unavailable},
      {"a file in place of the folder", [](const TTempDir& dir) { dir.Put("user", ""); }, TState::Unavailable,
       "user/Tarnwick.lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTempDir dir;
    c.plant(dir);
    const std::string at = dir / c.name;
    const auto before = fs::symlink_status(at).type();
    const std::string bytes = before == fs::file_type::regular ? dir.Get(c.name) : "";
    const bool targetThere = fs::exists(dir / "target");

    plat::TFileLock lock(at);
    EXPECT_EQ(lock.State(), c.expected);
    if (lock.Held()) {
      EXPECT_EQ(FileStateElsewhere(at), TState::Busy);
      EXPECT_EQ(dir.Get(c.name), bytes) << "the file was written";
      if (before == fs::file_type::not_found) {
        EXPECT_EQ(fs::status(at).permissions(), fs::perms::owner_read | fs::perms::owner_write);
      }
    } else {
      EXPECT_EQ(fs::symlink_status(at).type(), before) << "the name was changed";
    }
    // A link leads nowhere: its target is neither made nor locked.
    EXPECT_EQ(fs::exists(dir / "target"), targetThere);
    if (targetThere) {
      EXPECT_EQ(dir.Get("target"), "kept");
      EXPECT_EQ(FileStateElsewhere(dir / "target"), TState::Held);
    }
  }
}

// The lock call's answer tells a lock taken elsewhere, a file system that
// has no locks to give and any other refusal apart, for the folder's lock and
// the file's alike. A name that is no file is never offered to the lock call,
// so it says nothing of the file system: it stays unavailable.
TEST(AdvisoryLock, TheLockCallTellsAFileSystemWithoutLocksFromOtherRefusals) {
  const struct {
    const char* what;
    int error;
    TState expected;
  } cases[] = {
      {"no lock service (ENOLCK)", ENOLCK, TState::Unsupported},
      {"the call not supported (EOPNOTSUPP)", EOPNOTSUPP, TState::Unsupported},
      {"the call refused as invalid (EINVAL)", EINVAL, TState::Unsupported},
      {"taken elsewhere (EWOULDBLOCK)", EWOULDBLOCK, TState::Busy},
      {"another failure (EIO)", EIO, TState::Unavailable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTempDir dir;
    fs::create_symlink(dir / "target", dir / "link");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const TFailingLockCall failing(c.error);
    EXPECT_EQ(plat::TFolderLock(dir.Path()).State(), c.expected) << "the folder";
    EXPECT_EQ(plat::TFileLock(dir / "Tarnwick.lock").State(), c.expected) << "the file";
    EXPECT_EQ(plat::TFileLock(dir / "link").State(), TState::Unavailable) << "a link";
    EXPECT_EQ(plat::TFileLock(dir / "fifo").State(), TState::Unavailable) << "a FIFO";
  }
  TTempDir dir;
  EXPECT_TRUE(plat::TFileLock(dir / "Tarnwick.lock").Held()) << "the real lock call is not back";
}

// A lock file its owner may not open (mode 000) takes no lock. Root opens
// any file, so the case is one for an ordinary user.
TEST(FileLock, AFileTheUserCannotOpenTakesNoLock) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens a file of any mode";
  TTempDir dir;
  dir.Put("Tarnwick.lock", "");
  ASSERT_EQ(chmod((dir / "Tarnwick.lock").c_str(), 0), 0);
  EXPECT_EQ(plat::TFileLock(dir / "Tarnwick.lock").State(), TState::Unavailable);
}

// A folder its owner may write and search but not list (mode 0300): the
// folder's own lock cannot be taken there, the file's can.
TEST(FileLock, AFolderItsOwnerCannotListTakesTheFileLockOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not bind root";
  TTempDir dir;
  const std::string path = dir / "user";
  fs::create_directory(path);
  ASSERT_EQ(chmod(path.c_str(), 0300), 0);
  EXPECT_EQ(plat::TFolderLock(path).State(), TState::Unavailable);
  plat::TFileLock held(path + "/Tarnwick.lock");
  EXPECT_TRUE(held.Held());
  EXPECT_EQ(FileStateElsewhere(path + "/Tarnwick.lock"), TState::Busy);
  ASSERT_EQ(chmod(path.c_str(), 0700), 0);
}

}  // namespace
