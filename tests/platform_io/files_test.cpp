#include "platform/io/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/io/stream.h"
#include "tests/platform_io/temp_dir.h"

namespace {

TEST(Files, TypeAndSize) {
  TTempDir dir;
  dir.Put("a.txt", "12345");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link");
  EXPECT_EQ(plat::FileType(dir / "a.txt"), plat::FILETYPE_FILE);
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
  EXPECT_EQ(plat::ListRegularFiles(dir.Path()), (std::vector<std::string>{".dat", "a.dat", "b.dat"}));
  EXPECT_TRUE(plat::ReadDir(dir / "missing").empty());
  EXPECT_TRUE(plat::ListRegularFiles(dir / "b.dat").empty());
}

TEST(Files, CreateDirRecursesOnlyWhenAsked) {
  TTempDir dir;
  EXPECT_FALSE(plat::CreateDir(dir / "x/y/z", false));
  EXPECT_TRUE(plat::CreateDir(dir / "x/y/z"));
  EXPECT_EQ(plat::FileType(dir / "x/y/z"), 2);
  EXPECT_TRUE(plat::CreateDir(dir / "x/y/z")) << "an existing folder is success";
  dir.Put("file", "");
  EXPECT_FALSE(plat::CreateDir(dir / "file"));
}

TEST(Files, NewFilesAndFoldersGetTheDefaultMode) {
  TTempDir dir;
  mode_t old = umask(022);
  ASSERT_TRUE(plat::CreateDir(dir / "p/q"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir / "p/q/f.ini", std::string("x")));
  { auto s = plat::WriteFile(dir / "p/plain.bin"); }
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((dir / "p").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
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
  EXPECT_EQ(plat::RealPath("/a/./b/../c/"), "/a/c");
  EXPECT_EQ(plat::RealPath("/"), "/");
  const std::string cwd = plat::CurrentDir();
  ASSERT_FALSE(cwd.empty());
  EXPECT_EQ(cwd[0], '/');
  EXPECT_EQ(plat::RealPath("x/../y"), cwd + "/y");
}

}  // namespace
