// The advisory lock that keeps a second copy of the game off a per-user folder.
#include "platform/io/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "tests/platform_io/temp_dir.h"

namespace {

using TState = plat::TFolderLock::TState;
namespace fs = std::filesystem;

// What another process finds when it tries the lock on the folder now, as
// the given user (-1: as this one).
TState StateForAnotherProcess(const std::string& path, int uid = -1) {
  const pid_t child = fork();
  if (child == 0) {
    if (uid >= 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(9);
    _exit(static_cast<int>(plat::TFolderLock(path).State()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 2 ? static_cast<TState>(WEXITSTATUS(status)) : TState::Unavailable;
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
    EXPECT_EQ(StateForAnotherProcess(path), TState::Busy);
    // Moved, the lock stays held by its new owner.
    plat::TFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    EXPECT_EQ(StateForAnotherProcess(path), TState::Busy);
  }
  EXPECT_EQ(StateForAnotherProcess(path), TState::Held);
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
  EXPECT_EQ(StateForAnotherProcess(path), TState::Busy) << "a file deleted";
  fs::create_symlink(dir / "elsewhere", path + "/Tarnwick.lock");
  EXPECT_EQ(StateForAnotherProcess(path), TState::Busy) << "a link planted";
  fs::remove(path + "/Tarnwick.lock");
  ASSERT_EQ(mkfifo((path + "/Tarnwick.lock").c_str(), 0600), 0);
  EXPECT_EQ(StateForAnotherProcess(path), TState::Busy) << "a FIFO planted";
  fs::remove(path + "/Tarnwick.lock");
  fs::create_directory(path + "/Tarnwick.lock");
  EXPECT_EQ(StateForAnotherProcess(path), TState::Busy) << "a folder planted";
  EXPECT_EQ(StateForAnotherProcess(dir / "link"), TState::Busy) << "through a link to the folder";

  // Another user whose folder it is, made read-only, with a file in it that
  // user cannot open at all.
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  fs::remove(path + "/Tarnwick.lock");
  const int fd = open((path + "/Tarnwick.lock").c_str(), O_CREAT | O_WRONLY, 0);
  ASSERT_GE(fd, 0);
  close(fd);
  constexpr int kOtherUser = 65534;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0711), 0);
  ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(path.c_str(), 0555), 0);
  EXPECT_EQ(StateForAnotherProcess(path, kOtherUser), TState::Busy) << "a read-only folder";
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

}  // namespace
