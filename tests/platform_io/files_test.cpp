/*
 * Exercises the file and path helpers, mostly against real entries on disk. A file test fills its
 * own TTempDir with files, folders, links or FIFOs, calls the helpers, and checks what they return
 * and what is left behind. The path tests work on strings, apart from the current folder that
 * RealPath puts before a relative path. Reads that might block on a FIFO go through
 * WithoutHanging, which runs them on a second thread and frees them if they stall.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "platform/io/stream.h"
#include "tests/platform_io/temp_dir.h"

namespace {

TEST(Files, TypeAndSize) {
  TTempDir dir;
  dir.Put("a.txt", "12345");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link");
  EXPECT_EQ(plat::FileType(dir / "a.txt"), plat::FILETYPE_FILE);
  // The utf8:: prefix is dropped before the lookup. The bare numbers here and below pin the
  // constants: 1 for a file, 2 for a folder, 0 for nothing.
  EXPECT_EQ(plat::FileType("utf8::" + (dir / "a.txt")), 1);
  EXPECT_EQ(plat::FileType(dir / "sub"), plat::FILETYPE_DIR);
  EXPECT_EQ(plat::FileType(dir / "link"), plat::FILETYPE_FILE) << "links are followed";
  EXPECT_EQ(plat::FileType(dir / "none"), plat::FILETYPE_NONE);
  EXPECT_EQ(plat::FileType(""), 0);
  EXPECT_EQ(plat::FileSize(dir / "a.txt"), 5);
  EXPECT_EQ(plat::FileSize(dir / "sub"), -1);
  EXPECT_EQ(plat::FileSize(dir / "none"), -1);
}

TEST(Files, ListingsAreSortedAndRegularFilesOnlyWhenAsked) {
  TTempDir dir;
  dir.Put("b.dat", "");
  dir.Put("a.dat", "");
  dir.Put(".dat", "");
  std::filesystem::create_directory(dir / "c.dat");
  std::filesystem::create_symlink(dir / "a.dat", dir / "d.dat");
  EXPECT_EQ(plat::ReadDir(dir.Path()),
            (std::vector<std::string>{".dat", "a.dat", "b.dat", "c.dat", "d.dat"}));
  // d.dat links to a regular file and is still left out, though FileType follows links.
  EXPECT_EQ(plat::ListRegularFiles(dir.Path()), (std::vector<std::string>{".dat", "a.dat", "b.dat"}));
  EXPECT_TRUE(plat::ReadDir(dir / "missing").empty());
  EXPECT_TRUE(plat::ListRegularFiles(dir / "b.dat").empty());
}

TEST(Files, CreateDirRecursesOnlyWhenAsked) {
  TTempDir dir;
  // Has to come before the recursive call: with x and x/y missing, making z alone must fail.
  EXPECT_FALSE(plat::CreateDir(dir / "x/y/z", false));
  EXPECT_TRUE(plat::CreateDir(dir / "x/y/z"));
  EXPECT_EQ(plat::FileType(dir / "x/y/z"), 2);
  EXPECT_TRUE(plat::CreateDir(dir / "x/y/z")) << "an existing folder is success";
  dir.Put("file", "");
  EXPECT_FALSE(plat::CreateDir(dir / "file"));
}

TEST(Files, NewFilesAndFoldersGetTheDefaultMode) {
  TTempDir dir;
  // The umask belongs to the whole process, so it is fixed here to make the modes predictable:
  // 0777 without 022 is 0755 for folders, 0666 without 022 is 0644 for files.
  mode_t old = umask(022);
  ASSERT_TRUE(plat::CreateDir(dir / "p/q"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "p/q/f.ini", std::string("x")));
  { auto s = plat::WriteFile(dir / "p/plain.bin"); }
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((dir / "p").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // A temporary file from mkstemp has mode 0600, so an atomic write that renamed one into place
  // unchanged would fail here.
  ASSERT_EQ(stat((dir / "p/q/f.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(stat((dir / "p/plain.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(Files, DeleteCopyRename) {
  TTempDir dir;
  dir.Put("a.txt", "alpha");
  EXPECT_TRUE(plat::CopyFile(dir / "a.txt", dir / "b.txt"));
  EXPECT_EQ(dir.Get("b.txt"), "alpha");
  EXPECT_FALSE(plat::CopyFile(dir / "missing", dir / "c.txt"));
  EXPECT_EQ(plat::FileType(dir / "c.txt"), 0);

  EXPECT_TRUE(plat::RenameFile(dir / "b.txt", dir / "c.txt"));
  EXPECT_EQ(plat::FileType(dir / "b.txt"), 0);
  EXPECT_EQ(dir.Get("c.txt"), "alpha");
  EXPECT_FALSE(plat::RenameFile(dir / "b.txt", dir / "d.txt"));

  EXPECT_TRUE(plat::DeleteFile(dir / "c.txt"));
  EXPECT_EQ(plat::FileType(dir / "c.txt"), 0);
  EXPECT_TRUE(plat::DeleteFile(dir / "c.txt")) << "already gone";
  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(plat::DeleteFile(dir / "sub")) << "folders are not files";
}

TEST(Files, DeleteDirLeavesContentsUnlessRecursiveAndNeverFollowsLinks) {
  TTempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "keep"));
  dir.Put("keep/precious", "x");
  ASSERT_TRUE(plat::CreateDir(dir / "tree/inner"));
  dir.Put("tree/inner/f", "y");
  // Following this link while deleting tree would destroy keep/precious.
  std::filesystem::create_directory_symlink(dir / "keep", dir / "tree/link");

  EXPECT_FALSE(plat::DeleteDir(dir / "tree")) << "not empty";
  EXPECT_FALSE(plat::DeleteDir(dir / "tree/link", true)) << "a link is not a folder";
  EXPECT_TRUE(plat::DeleteDir(dir / "tree", true));
  EXPECT_EQ(plat::FileType(dir / "tree"), 0);
  EXPECT_EQ(dir.Get("keep/precious"), "x");
}

TEST(Paths, Helpers) {
  struct Case {
    const char *path, *dir, *name, *ext, *noExt, *bare;
  };
  // Only the last dot of the name counts, so /c.tar.gz has the extension gz and the bare name
  // c.tar, and the dot in a.d/file gives none. A leading dot starts an extension too, unlike in
  // std::filesystem: .dat has the extension dat and an empty bare name. The folder loses its
  // closing slash except at the root.
  const Case cases[] = {
      {"a/b/c.png", "a/b", "c.png", "png", "a/b/c", "c"},
      {"c.png", "", "c.png", "png", "c", "c"},
      {"/c.tar.gz", "/", "c.tar.gz", "gz", "/c.tar", "c.tar"},
      {"a.d/file", "a.d", "file", "", "a.d/file", "file"},
      {"profiles/.dat", "profiles", ".dat", "dat", "profiles/", ""},
      {"dir/", "dir", "", "", "dir/", ""},
      {"utf8::x/y.ini", "x", "y.ini", "ini", "x/y", "y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::ExtractDir(c.path), c.dir) << c.path;
    EXPECT_EQ(plat::StripDir(c.path), c.name) << c.path;
    EXPECT_EQ(plat::ExtractExt(c.path), c.ext) << c.path;
    EXPECT_EQ(plat::StripExt(c.path), c.noExt) << c.path;
    EXPECT_EQ(plat::StripAll(c.path), c.bare) << c.path;
  }
}

TEST(Paths, RealPathFoldsDotsAndCurrentDirIsAbsolute) {
  // The single dot goes, b and the double dot cancel out, and the closing slash is dropped; none
  // of these folders is created here.
  EXPECT_EQ(plat::RealPath("/a/./b/../c/"), "/a/c");
  EXPECT_EQ(plat::RealPath("/"), "/");
  const std::string cwd = plat::CurrentDir();
  ASSERT_FALSE(cwd.empty());
  EXPECT_EQ(cwd[0], '/');
  EXPECT_EQ(plat::RealPath("x/../y"), cwd + "/y");
}

}  // namespace

namespace {

// Runs a read that must not wait on a FIFO. Should it block all the same (in
// open(), for a writer), the FIFO's other end is opened to free it, and the
// test fails instead of hanging.
template <class F>
auto WithoutHanging(const std::string& fifo, F read) {
  // std::launch::async forces a real thread; a deferred task would not start until get(), and
  // wait_for would not report it ready.
  auto running = std::async(std::launch::async, read);
  if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waited on " << fifo;
    // Repeated because one open can come too early: with O_NONBLOCK it fails at once when no
    // reader is waiting. Once it succeeds, the close gives the reader end of file. The read has to
    // finish, since get() waits for it.
    while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  return running.get();
}

TEST(Files, ReadersOpenRegularFilesOnlyAndNeverWaitOnAFifo) {
  TTempDir dir;
  dir.Put("file", "bytes");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling");
  std::filesystem::create_symlink(dir / "fifo", dir / "fifolink");
  std::filesystem::create_symlink(dir / "file", dir / "filelink");
  const struct {
    const char* name;
    plat::FileRead expected;
  } cases[] = {
      {"file", plat::FileRead::Read},         {"filelink", plat::FileRead::Read},
      {"fifo", plat::FileRead::NotAFile},     {"fifolink", plat::FileRead::NotAFile},
      {"folder", plat::FileRead::NotAFile},   {"dangling", plat::FileRead::Missing},
      {"missing", plat::FileRead::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    const bool regular = c.expected == plat::FileRead::Read;
    EXPECT_EQ(WithoutHanging(path, [&] { return plat::ReadFile(path) != nullptr; }), regular);
    EXPECT_EQ(WithoutHanging(path, [&] { return plat::OpenFile(path) != nullptr; }), regular);
    EXPECT_EQ(WithoutHanging(path, [&] { return plat::ReadFile("utf8::" + path) != nullptr; }), regular);
    // Starts with one byte, so the emptiness check below also shows that a refused read clears the
    // buffer.
    std::vector<uint8_t> bytes{1};
    EXPECT_EQ(WithoutHanging(path, [&] { return plat::LoadFileBytes(path, bytes); }), regular);
    EXPECT_EQ(WithoutHanging(path, [&] { return plat::ReadWholeFile(path, bytes, 100); }), c.expected);
    EXPECT_EQ(bytes.empty(), !regular);
    EXPECT_EQ(plat::IsRegularFile(path), regular);
  }
  struct stat st;
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
}

TEST(Files, AFileOverTheReadersLimitIsRefusedFromItsSize) {
  TTempDir dir;
  dir.Put("small", "12345");
  std::vector<uint8_t> bytes;
  EXPECT_EQ(plat::ReadWholeFile(dir / "small", bytes, 5), plat::FileRead::Read);
  EXPECT_EQ(bytes.size(), 5u);
  // The limit is inclusive: five bytes pass with 5 and are refused with 4, which also empties the
  // buffer filled by the read before.
  EXPECT_EQ(plat::ReadWholeFile(dir / "small", bytes, 4), plat::FileRead::TooLarge);
  EXPECT_TRUE(bytes.empty());
  // 100 MB (sparse, made in no time) against the player files' limit.
  const int fd = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // off_t{100} << 20 is 104857600 bytes, so kMaxPlayerFileBytes has to stay below that for the
  // refusal to hold.
  ASSERT_EQ(::ftruncate(fd, off_t{100} << 20), 0);
  ::close(fd);
  // The time is printed and not checked, so a slow machine cannot fail the test.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(plat::ReadWholeFile(dir / "huge", bytes, plat::kMaxPlayerFileBytes), plat::FileRead::TooLarge);
  std::printf("100 MB refused in %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started)
                                         .count()));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
