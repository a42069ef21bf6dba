#include "platform/io/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// Sets or clears an environment variable for one test and puts it back after.
class TEnvVar {
 public:
  TEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~TEnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Folders, UserDataFolderFollowsXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/xdg/data", "/srv/xdg/data/"},
      {"/srv/xdg/data/", "/srv/xdg/data/"},
      {nullptr, "/home/anna/.local/share/"},
      {"", "/home/anna/.local/share/"},
      {"relative/data", "/home/anna/.local/share/"},
  };
  TEnvVar home("HOME", "/home/anna");
  for (const auto& c : cases) {
    TEnvVar xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(plat::UserDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(Folders, HomeWithTrailingSlashAndNoSharedFolder) {
  TEnvVar home("HOME", "/home/bo/");
  TEnvVar xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(plat::UserDataFolder(), "/home/bo/.local/share/");
  EXPECT_EQ(plat::SharedUserDataFolder(), "");
}

TEST(Folders, WithoutHomeTheAccountsFolderIsUsed) {
  TEnvVar home("HOME", nullptr);
  TEnvVar xdg("XDG_DATA_HOME", nullptr);
  std::string folder = plat::UserDataFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_TRUE(folder.ends_with("/.local/share/")) << folder;
}

TEST(Folders, DataFolderIsTheExecutablesFolder) {
  std::string folder = plat::DataFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(
      folder, std::filesystem::read_symlink("/proc/self/exe").parent_path()));
  if (const char* build = std::getenv("TARNWICK_BUILD_DIR")) {
    EXPECT_TRUE(std::filesystem::equivalent(folder, build));
  }

  plat::SetDataFolder("/opt/tarnwick");
  EXPECT_EQ(plat::DataFolder(), "/opt/tarnwick/");
  plat::SetDataFolder("");
  EXPECT_EQ(plat::DataFolder(), folder);
}

}  // namespace
