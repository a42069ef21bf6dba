// Start-up with no home to keep the player's files in: the real start-up
// sequence, run by a user the password database does not know.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/gameinits.h"
#include "core/shutdown.h"
#include "platform/io/folders.h"

namespace {

namespace fs = std::filesystem;

// A user id with no entry in the password database on the test machines.
constexpr uid_t kUnknownUser = 43117;

// A fresh folder the test removes itself: the death test's child ends through
// the game's own exit, which must not take the parent's folders with it.
std::string OwnTempDir(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("tarnwick-" + tag + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// With $HOME and $XDG_DATA_HOME relative (so of no use) and no password
// entry, there is no per-user folder: the start ends on its fatal message,
// and nothing is made at the file system's root, in the working folder or
// anywhere else. The process stays root in effect, so that a folder it
// wrongly tried to make at "/" would really be made.
TEST(NoHomeStartUpAsRoot, EndsWithTheMessageAndWritesNothingOutsideAHome) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run as a user without a password entry";
  ASSERT_EQ(getpwuid(kUnknownUser), nullptr) << "pick another user id";
  const std::string work = OwnTempDir("nohome-work");
  const std::string data = OwnTempDir("nohome-data");
  ASSERT_FALSE(work.empty() || data.empty());
  const fs::path atRoot = "/Quillmere Games";
  const bool atRootBefore = fs::exists(atRoot);
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        // Dumpable again after the change of user: the leak checker at the
        // child's end needs that.
        if (setresuid(kUnknownUser, 0, 0) != 0 || prctl(PR_SET_DUMPABLE, 1) != 0 || chdir(work.c_str()) != 0)
          std::_Exit(99);
        setenv("HOME", "home", 1);
        setenv("XDG_DATA_HOME", "xdg", 1);
        // A start with no window system ends before it looks for its folders.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // An empty data folder: a start that got past its folders would end
        // soon after, on its first picture, with another message.
        plat::SetDataFolder(data);
        RunProgram([] { GameInits(); }, nullptr);
      },
      ::testing::ExitedWithCode(1), "Cannot create shared data folder");
  if (!atRootBefore) {
    EXPECT_FALSE(fs::exists(atRoot)) << "a folder was made at the file system's root";
    std::error_code ec;
    fs::remove_all(atRoot, ec);
  }
  EXPECT_TRUE(fs::is_empty(work)) << "something was written in the working folder";
  EXPECT_TRUE(fs::is_empty(data));
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::remove_all(data, ec);
}

}  // namespace
