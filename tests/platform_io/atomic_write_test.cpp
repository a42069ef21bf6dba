/*
 * Checks that a file is replaced whole or not at all: new content goes to a hidden temporary
 * beside the target, which is then renamed over it. The failure tests stop that path at different
 * points, by a writer that gives up, a size limit, a read-only folder or a killed process, and
 * then look at both the target's bytes and the folder's listing. Others fix the modes of created
 * files, the treatment of links and the removal of leftovers. Umask, limits and signal handlers
 * belong to the whole process, so they are put back or changed only in a forked child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/io/file_stream.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "tests/platform_io/temp_dir.h"

namespace {

// The folder holds exactly the target: no temporary file was left behind.
void ExpectOnly(const TTempDir& dir, const std::vector<std::string>& names) {
  // ReadDir lists names that begin with a dot too, which is what makes a leftover temporary
  // visible here.
  EXPECT_EQ(plat::ReadDir(dir.Path()), names);
}

TEST(AtomicWrite, CreatesAndReplaces) {
  TTempDir dir;
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "save.ksave", std::string("first\r\n")));
  EXPECT_EQ(dir.Get("save.ksave"), "first\r\n");
  // The prefix is not part of the name: the same file is replaced, and the listing at the end
  // would show a second one.
  EXPECT_TRUE(plat::AtomicWriteFile("utf8::" + (dir / "save.ksave"), std::string("second")));
  EXPECT_EQ(dir.Get("save.ksave"), "second");
  // A null pointer with length 0 is valid and leaves an empty file.
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "save.ksave", nullptr, 0));
  EXPECT_EQ(dir.Get("save.ksave"), "");
  ExpectOnly(dir, {"save.ksave"});
}

TEST(AtomicWrite, StreamWriterProducesTheFile) {
  TTempDir dir;
  EXPECT_TRUE(plat::AtomicWriteStream(dir / "p.dat", [](TStream& s) {
    s.WriteLine("NAME=Anna");
    s.WriteInt(3);
    return true;
  }));
  // The length is given because the integer's zero bytes would end a C string early: 9 characters,
  // 2 for the line end and 4 for the integer, lowest byte first, make 15.
  EXPECT_EQ(dir.Get("p.dat"), std::string("NAME=Anna\r\n\x03\x00\x00\x00", 15));
}

TEST(AtomicWrite, OldFileSurvivesAFailingWriter) {
  TTempDir dir;
  dir.Put("settings.ini", "OLD");
  EXPECT_FALSE(plat::AtomicWriteStream(dir / "settings.ini", [](TStream& s) {
    s.WriteString("half of the new");
    return false;
  }));
  // A writer may fail by returning false or by throwing; the exception is turned into a false
  // result and does not reach the caller. The return type is spelled out because a body that only
  // throws would be deduced as void.
  EXPECT_FALSE(plat::AtomicWriteStream(dir / "settings.ini", [](TStream& s) -> bool {
    s.WriteString("half of the new");
    throw TStreamReadError();
  }));
  EXPECT_FALSE(plat::AtomicWriteStream(dir / "settings.ini", nullptr));
  EXPECT_EQ(dir.Get("settings.ini"), "OLD");
  ExpectOnly(dir, {"settings.ini"});
}

TEST(AtomicWrite, ImpossibleTargetsFailWithoutHarm) {
  TTempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "folder"));
  dir.Put("folder/inside", "kept");
  EXPECT_FALSE(plat::AtomicWriteFile(dir / "folder", std::string("x")));
  EXPECT_EQ(dir.Get("folder/inside"), "kept");
  // Missing parent folders are not created, and a path ending in a slash or an empty one names no
  // file.
  EXPECT_FALSE(plat::AtomicWriteFile(dir / "missing/file.ini", std::string("x")));
  EXPECT_FALSE(plat::AtomicWriteFile(dir / "trailing/", std::string("x")));
  EXPECT_FALSE(plat::AtomicWriteFile("", std::string("x")));
  ExpectOnly(dir, {"folder"});
}

TEST(AtomicWrite, OldFileSurvivesAFullDisk) {
  TTempDir dir;
  dir.Put("scores.hsdat", "OLD");
  // A file-size limit makes the write fail the way a full disk does, even for root.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the limit raises SIGXFSZ, which kills the process by default; ignored, it lets the
  // write return an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  // Only the soft limit is lowered. An ordinary process may raise that again up to the hard limit,
  // but could not undo a lowered hard one. Of the 4096 bytes, at most 16 fit.
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool written = plat::AtomicWriteFile(dir / "scores.hsdat", std::string(4096, 'n'));
  // Restored before the checks, since the limit also holds for any file the test program itself
  // writes to.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.Get("scores.hsdat"), "OLD");
  ExpectOnly(dir, {"scores.hsdat"});
}

TEST(AtomicWrite, OldFileSurvivesAReadOnlyFolder) {
  TTempDir dir;
  dir.Put("profile.dat", "OLD");
  // Without write permission on the folder, no temporary can be created in it and nothing renamed;
  // the mode of the old file plays no part.
  chmod(dir.Path().c_str(), 0555);
  bool written;
  if (geteuid() != 0) {
    written = plat::AtomicWriteFile(dir / "profile.dat", std::string("NEW"));
  } else {
    // Root writes anywhere: try as an ordinary user in a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user is no longer root, the process may not change its
      // group.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      // The exit code carries the result to the parent: 1 for written, 0 for refused, 2 for
      // privileges not dropped. _exit ends the child at once, so it neither runs further tests nor
      // flushes output buffers copied from the parent.
      _exit(plat::AtomicWriteFile(dir / "profile.dat", std::string("NEW")) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    written = WEXITSTATUS(status) == 1;
  }
  // Write permission comes back before the checks, so that the folder can be cleaned up even if
  // one of them fails.
  chmod(dir.Path().c_str(), 0700);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.Get("profile.dat"), "OLD");
  ExpectOnly(dir, {"profile.dat"});
}

TEST(AtomicWrite, ReplacementKeepsTheOwnersModeButNeverWorldWritable) {
  TTempDir dir;
  dir.Put("private.dat", "a");
  dir.Put("open.dat", "a");
  chmod((dir / "private.dat").c_str(), 0600);
  chmod((dir / "open.dat").c_str(), 0666);
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "private.dat", std::string("b")));
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "open.dat", std::string("b")));
  struct stat st;
  ASSERT_EQ(stat((dir / "private.dat").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions. 0600 is carried over as it is;
  // 0666 loses write permission for others and becomes 0664.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(stat((dir / "open.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(AtomicWrite, TheSameBytesLeaveTheFileAsItWas) {
  TTempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "config.ini", std::string("FADE=1\r\n")));
  struct stat before, after;
  ASSERT_EQ(stat((dir / "config.ini").c_str(), &before), 0);
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "config.ini", std::string("FADE=1\r\n")));
  ASSERT_EQ(stat((dir / "config.ini").c_str(), &after), 0);
  // A rename would have put a new file with another inode number in place, so an equal number
  // shows that no replacement took place.
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
  // One byte more, or the same bytes at another length, is written.
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "config.ini", std::string("FADE=0\r\n")));
  EXPECT_EQ(dir.Get("config.ini"), "FADE=0\r\n");
  // These 7 bytes are the start of the 8 already there, so comparing only the new bytes without
  // the length would wrongly find no change.
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "config.ini", std::string("FADE=0\r")));
  EXPECT_EQ(dir.Get("config.ini"), "FADE=0\r");
}

TEST(AtomicWrite, ReplacingALinkWritesAFileAndLeavesTheLinkTargetAlone) {
  TTempDir dir;
  dir.Put("elsewhere.txt", "theirs");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "mine.txt");
  // The rename replaces the link itself. Opening the path for writing would have followed it and
  // overwritten elsewhere.txt.
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "mine.txt", std::string("ours")));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "mine.txt"));
  EXPECT_EQ(dir.Get("mine.txt"), "ours");
  EXPECT_EQ(dir.Get("elsewhere.txt"), "theirs");
}

// Sets the umask for one test and puts the old one back.
class TUmask {
 public:
  // umask sets the new mask and returns the old one, so a single call both changes and saves it.
  explicit TUmask(mode_t mask) : saved_(umask(mask)) {}
  ~TUmask() { umask(saved_); }

 private:
  mode_t saved_;
};

// lstat describes a link itself, not what it points to. A missing path gives 0, which matches none
// of the modes expected below.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(FileModes, EverythingTheGameCreatesIsNeverWorldWritableUnderUmaskZero) {
  TTempDir dir;
  // Mask 0 takes nothing away, so the modes seen are exactly those the code asks for: 0755 for
  // folders and 0644 for files.
  TUmask open(0);
  ASSERT_TRUE(plat::CreateDir(dir / "Games/Tarnwick/profiles", true));
  ASSERT_TRUE(plat::CreateDir(dir / "Games/Tarnwick/saves", false));
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "Games/Tarnwick/goodexit.dat", std::string()));
  ASSERT_TRUE(plat::AtomicWriteStream(dir / "Games/Tarnwick/klondike.hsdat", [](TStream& s) {
    s.WriteInt(1);
    return true;
  }));
  ASSERT_TRUE(plat::CopyFile(dir / "Games/Tarnwick/goodexit.dat", dir / "Games/Tarnwick/Tarnwick.ini"));
  ASSERT_NE(plat::WriteFile(dir / "Games/Tarnwick/ErrorLog.txt"), nullptr);
  const struct {
    const char* path;
    mode_t mode;
  } cases[] = {
      {"Games", 0755},
      {"Games/Tarnwick", 0755},
      {"Games/Tarnwick/profiles", 0755},
      {"Games/Tarnwick/saves", 0755},
      {"Games/Tarnwick/goodexit.dat", 0644},
      {"Games/Tarnwick/klondike.hsdat", 0644},
      {"Games/Tarnwick/Tarnwick.ini", 0644},
      {"Games/Tarnwick/ErrorLog.txt", 0644},
  };
  for (const auto& c : cases) EXPECT_EQ(ModeOf(dir / c.path), c.mode) << c.path;
}

TEST(FileModes, AStricterUmaskStillApplies) {
  TTempDir dir;
  // The mask removes all rights of group and others: 0755 becomes 0700 and 0644 becomes 0600.
  TUmask strict(077);
  ASSERT_TRUE(plat::CreateDir(dir / "private", true));
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "private/config.ini", std::string("x")));
  EXPECT_EQ(ModeOf(dir / "private"), 0700u);
  EXPECT_EQ(ModeOf(dir / "private/config.ini"), 0600u);
}

// A crash between writing and renaming leaves ".NAME.tmp<pid>-<n>"; a later
// start removes those of a writer that is gone, and nothing else.
TEST(StaleTemporaries, OnlyTheWritersOwnLeftoversOfAGoneProcessAreRemoved) {
  TTempDir dir;
  // A process id that is surely gone: a child that has ended and been reaped.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process id and would look alive.
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), alive = std::to_string(getppid());
  ASSERT_TRUE(plat::CreateDir(dir / "profiles"));
  // The first three match in full, but one lies in a subfolder and goes only with recurse. The
  // rest each miss one condition: the process is alive or this one, the leading dot is absent, the
  // last number is missing or has a letter after it, or there is no process id at all.
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".Tarnwick.ini.tmp" + gone + "-0", true},
      {".config.ini.tmp" + gone + "-12", true},
      {"profiles/.Anna.dat.tmp" + gone + "-3", true},
      {".Tarnwick.ini.tmp" + alive + "-0", false},           // its writer still runs
      {".Tarnwick.ini.tmp" + std::to_string(getpid()) + "-7", false},  // this process's own
      {"Tarnwick.ini.tmp" + gone + "-0", false},             // not hidden: not the writer's
      {".Tarnwick.ini.tmp" + gone + "-", false},
      {".Tarnwick.ini.tmp" + gone + "-1x", false},
      {".Tarnwick.ini.tmpx-1", false},
      {".Tarnwick.ini", false},
      {"Tarnwick.ini", false},
  };
  for (const auto& c : cases) dir.Put(c.name, "half");
  // A folder and a link with the pattern's name are never touched.
  ASSERT_TRUE(plat::CreateDir(dir / (".saves.tmp" + gone + "-1")));
  // Made after the loop, so the link points to an existing file; its name alone would match.
  std::filesystem::create_symlink(dir / "Tarnwick.ini", dir / (".x.tmp" + gone + "-2"));

  // Two matching files lie at the top level; the one in profiles is left for the recursive call,
  // which therefore returns 1.
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path()), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / cases[0].name));
  EXPECT_TRUE(std::filesystem::exists(dir / cases[2].name)) << "subfolders only with recurse";
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path(), true), 1);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / (".saves.tmp" + gone + "-1")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / (".x.tmp" + gone + "-2")));
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir / "missing", true), 0);
}

TEST(StaleTemporaries, AWriterKilledBeforeItsRenameLeavesAFileTheNextStartRemoves) {
  TTempDir dir;
  dir.Put("Tarnwick.ini", "OLD");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing a file-size limit kills the writer by a signal in the middle of
    // its temporary file, as a crash would.
    rlimit none{0, 0}, tiny{16, 16};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &tiny);
    // The default action is set explicitly because an ignored signal would be inherited from the
    // parent, and the write would then just fail and tidy up.
    std::signal(SIGXFSZ, SIG_DFL);
    plat::AtomicWriteFile(dir / "Tarnwick.ini", std::string(4096, 'n'));
    // Reached only if the signal did not kill the child; the parent then sees a normal exit and
    // fails the test.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto names = plat::ReadDir(dir.Path());
  ASSERT_EQ(names.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The temporary is expected first in the listing, as a dot sorts before a letter.
  EXPECT_EQ(names[0].rfind(".Tarnwick.ini.tmp" + std::to_string(child) + "-", 0), 0u) << names[0];
  // The child has been waited for, so its id counts as gone and its file may be removed.
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path(), true), 1);
  EXPECT_EQ(plat::ReadDir(dir.Path()), std::vector<std::string>{"Tarnwick.ini"});
  EXPECT_EQ(dir.Get("Tarnwick.ini"), "OLD");
}

}  // namespace
