#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "tests/platform_io/temp_dir.h"

namespace {

// The folder holds exactly the target: no temporary file was left behind.
void ExpectOnly(const TTempDir& dir, const std::vector<std::string>& names) {
  EXPECT_EQ(plat::ReadDir(dir.Path()), names);
}

TEST(AtomicWrite, CreatesAndReplaces) {
  TTempDir dir;
  EXPECT_TRUE(plat::AtomicWriteFile(dir / "save.ksave", std::string("first\r\n")));
  EXPECT_EQ(dir.Get("save.ksave"), "first\r\n");
  EXPECT_TRUE(plat::AtomicWriteFile("utf8::" + (dir / "save.ksave"), std::string("second")));
  EXPECT_EQ(dir.Get("save.ksave"), "second");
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
  EXPECT_EQ(dir.Get("p.dat"), std::string("NAME=Anna\r\n\x03\x00\x00\x00", 15));
}

TEST(AtomicWrite, OldFileSurvivesAFailingWriter) {
  TTempDir dir;
  dir.Put("settings.ini", "OLD");
  EXPECT_FALSE(plat::AtomicWriteStream(dir / "settings.ini", [](TStream& s) {
    s.WriteString("half of the new");
    return false;
  }));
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
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool written = plat::AtomicWriteFile(dir / "scores.hsdat", std::string(4096, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.Get("scores.hsdat"), "OLD");
  ExpectOnly(dir, {"scores.hsdat"});
}

TEST(AtomicWrite, OldFileSurvivesAReadOnlyFolder) {
  TTempDir dir;
  dir.Put("profile.dat", "OLD");
  chmod(dir.Path().c_str(), 0555);
  bool written;
  if (geteuid() != 0) {
    written = plat::AtomicWriteFile(dir / "profile.dat", std::string("NEW"));
  } else {
    // Root writes anywhere: try as an ordinary user in a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      _exit(plat::AtomicWriteFile(dir / "profile.dat", std::string("NEW")) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    written = WEXITSTATUS(status) == 1;
  }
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
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(stat((dir / "open.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(AtomicWrite, ReplacingALinkWritesAFileAndLeavesTheLinkTargetAlone) {
  TTempDir dir;
  dir.Put("elsewhere.txt", "theirs");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "mine.txt");
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "mine.txt", std::string("ours")));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "mine.txt"));
  EXPECT_EQ(dir.Get("mine.txt"), "ours");
  EXPECT_EQ(dir.Get("elsewhere.txt"), "theirs");
}

}  // namespace
