/*
 * Checks how the per-user folder is chosen from XDG_DATA_HOME, HOME and the password database, and
 * that the data folder is the executable's unless SetDataFolder overrides it. Some tests change
 * the real environment through TEnvVar, which restores it on leaving scope; the large table
 * instead hands its values and a fake password lookup to UserDataFolderFor. A folder that is found
 * ends in a slash, and none is the empty string.
 */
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
    // Copied before the change, since setenv and unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // nullptr unsets the variable, while an empty string sets it to empty; the first table below
    // uses both.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~TEnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Holds no value when the variable was unset, which lets the destructor tell that from set to
  // nothing.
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
    // Made anew for each row, so one row's value is gone before the next is set.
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
  // The account differs by machine, so only the shape of the path is checked.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_TRUE(folder.ends_with("/.local/share/")) << folder;
}

// Every way $XDG_DATA_HOME and $HOME can be given, with and without an entry
// in the password database: only absolute paths are folders, and with none
// there is no per-user folder ("") rather than one at the file system's root.
TEST(Folders, UserDataFolderForEachKindOfXdgDataHomeHomeAndPasswordEntry) {
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    const char* password;  // the password database's home, "" for no entry
    const char* expected;
  };
  // In the last row ~ is not expanded and so is no absolute path; the lookup is then asked once,
  // its relative/pw is refused too, and the result is empty.
  const Case cases[] = {
      {"/srv/data", "/home/anna", "/home/pw", "/srv/data/"},
      {"/srv/data/", nullptr, "", "/srv/data/"},
      {nullptr, "/home/anna", "/home/pw", "/home/anna/.local/share/"},
      {"", "/home/anna/", "/home/pw", "/home/anna/.local/share/"},
      {"relative/data", "/home/anna", "/home/pw", "/home/anna/.local/share/"},
      {"~/data", "/home/anna", "", "/home/anna/.local/share/"},
      {nullptr, nullptr, "/home/pw", "/home/pw/.local/share/"},
      {nullptr, "", "/home/pw", "/home/pw/.local/share/"},
      {nullptr, "home/anna", "/home/pw", "/home/pw/.local/share/"},
      {"relative/data", "home/anna", "/home/pw", "/home/pw/.local/share/"},
      {nullptr, nullptr, "", ""},
      {"", "", "", ""},
      {"relative/data", "home/anna", "", ""},
      {nullptr, "~", "relative/pw", ""},
  };
  for (const auto& c : cases) {
    int asked = 0;
    const std::string folder = plat::detail::UserDataFolderFor(c.xdg, c.home, [&] {
      ++asked;
      return std::string(c.password);
    });
    const std::string what = std::string("XDG_DATA_HOME=") + (c.xdg ? "'" + std::string(c.xdg) + "'" : "unset") +
                             " HOME=" + (c.home ? "'" + std::string(c.home) + "'" : "unset") + " password '" +
                             c.password + "'";
    EXPECT_EQ(folder, c.expected) << what;
    // The database is asked only when neither variable gave a folder.
    const bool fromVariables = (c.xdg && c.xdg[0] == '/') || (c.home && c.home[0] == '/');
    EXPECT_EQ(asked, fromVariables ? 0 : 1) << what;
  }
}

TEST(Folders, DataFolderIsTheExecutablesFolder) {
  std::string folder = plat::DataFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Compares the entries on disk, so a different spelling of the same path still matches.
  EXPECT_TRUE(std::filesystem::equivalent(
      folder, std::filesystem::read_symlink("/proc/self/exe").parent_path()));
  if (const char* build = std::getenv("TARNWICK_BUILD_DIR")) {
    EXPECT_TRUE(std::filesystem::equivalent(folder, build));
  }

  plat::SetDataFolder("/opt/tarnwick");
  EXPECT_EQ(plat::DataFolder(), "/opt/tarnwick/");
  // An empty name removes the override, which would otherwise last into later tests of this
  // process.
  plat::SetDataFolder("");
  EXPECT_EQ(plat::DataFolder(), folder);
}

}  // namespace
