// The advisory lock that keeps a second copy of the game off a per-user folder.
#include "platform/io/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "tests/platform_io/temp_dir.h"

namespace {

using TState = plat::TFileLock::TState;

// Whether another process can take the lock on the file now.
bool FreeForAnotherProcess(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) _exit(plat::TFileLock(path).Held() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileLock, OneHolderAtATimeUntilItGoes) {
  TTempDir dir;
  const std::string path = dir / "Tarnwick.lock";
  {
    plat::TFileLock first(path);
    ASSERT_EQ(first.State(), TState::Held);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);
    // A second open, in this process or another, finds it taken.
    EXPECT_EQ(plat::TFileLock(path).State(), TState::Busy);
    EXPECT_FALSE(FreeForAnotherProcess(path));
    // Moved, the lock stays held by its new owner.
    plat::TFileLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(FreeForAnotherProcess(path));
  }
  EXPECT_TRUE(FreeForAnotherProcess(path));
  plat::TFileLock again(path);
  EXPECT_TRUE(again.Held());
}

TEST(FileLock, ANameThatIsNoFileTakesNoLock) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "target", dir / "link");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string name : {"missing/Tarnwick.lock", "folder", "link", "fifo"}) {
    EXPECT_EQ(plat::TFileLock(dir / name).State(), TState::Unavailable) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "target")) << "a link was followed";
}

}  // namespace
