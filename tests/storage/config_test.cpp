// The game's config file: what the first start writes, how stored lines are
// read, the first end of the program, and a write that fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game.h"
#include "core/shutdown.h"
#include "platform/window/app.h"
#include "storage/gameconfig.h"
#include "tests/storage/storage_fixture.h"

namespace {

int gOpenedPages = 0;
// The two values as the current game keeps them.
TConfigValues ConfigValues;

class ConfigTest : public StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    ConfigValues = TConfigValues{};
    gOpenedPages = 0;
    plat::SetOpenURLHandler([](const std::string&) {
      ++gOpenedPages;
      return true;
    });
    InstallConfigShutdownLink(ConfigValues.ShowTimer, ConfigValues.FirstRun);
    ShutdownRuns = 0;
  }
  void TearDown() override {
    plat::SetOpenURLHandler(nullptr);
    ConfigIni.FileName.clear();
    ConfigIni.Clear();
    StorageFixture::TearDown();
  }
  std::string ConfigPath() const { return user_ + "config.ini"; }
};

TEST_F(ConfigTest, TheFirstStartWritesTheDefaultsAndTheFirstEndClearsFirstRun) {
  ASSERT_FALSE(Exists(ConfigPath()));
  ASSERT_TRUE(ConfigIniRead(Game->SubPath, ConfigValues).has_value());
  EXPECT_EQ(Read(ConfigPath()), "SHOWTIMER=0\r\nFIRSTRUN=1\r\n");
  EXPECT_EQ(ConfigValues.ShowTimer, 0);
  EXPECT_EQ(ConfigValues.FirstRun, 1);

  RunShutdownSteps();
  EXPECT_EQ(gOpenedPages, 1);
  EXPECT_EQ(Read(ConfigPath()), "SHOWTIMER=0\r\nFIRSTRUN=0\r\n");

  // The next run reads FIRSTRUN=0 and asks for no page.
  ConfigValues = TConfigValues{};
  ShutdownRuns = 0;
  ASSERT_TRUE(ConfigIniRead(Game->SubPath, ConfigValues).has_value());
  EXPECT_EQ(ConfigValues.FirstRun, 0);
  RunShutdownSteps();
  EXPECT_EQ(gOpenedPages, 1);
}

TEST_F(ConfigTest, StoredLinesAreReadAsTheSettingsFileReadsThem) {
  struct Case {
    std::string file;
    int showTimer, firstRun;
  } cases[] = {
      {"showtimer=1\r\n", 1, 1},                         // the key is upper-cased before matching
      {"SHOWTIMER=0\r\nSHOWTIMER=1\r\n", 1, 1},           // the last line wins
      {"SHOWTIMER= 1\r\n", 1, 1},                        // blanks before the number are skipped
      {"SHOWTIMER=1=2\r\n", 1, 1},                       // the value is the text after the first "="
      {"SHOWTIMER =1\r\n", 0, 1},                        // "SHOWTIMER " is no key: dropped
      {"SHOWTIMER\r\nFIRSTRUN=0\n", 0, 0},               // no "=": an empty value, 0
      {"FIRSTRUN=yes\r\n", 0, 0},                        // not a number: 0
      {"SHOWTIMER=$1F\r\nFIRSTRUN=%101\r\n", 31, 5},     // hexadecimal and binary
      {"OTHER=7\r\nSHOWTIMER=1\r\n# note\r\n", 1, 1},    // other lines are dropped
  };
  for (const Case& c : cases) {
    Write(ConfigPath(), c.file);
    ConfigValues = TConfigValues{};
    ASSERT_TRUE(ConfigIniRead(Game->SubPath, ConfigValues).has_value()) << c.file;
    EXPECT_EQ(ConfigValues.ShowTimer, c.showTimer) << c.file;
    EXPECT_EQ(ConfigValues.FirstRun, c.firstRun) << c.file;
    // Exactly the two declared lines remain, each with the text it was read with.
    const std::string stored = Read(ConfigPath());
    EXPECT_EQ(stored.rfind("SHOWTIMER=", 0), 0u) << stored;
    EXPECT_NE(stored.find("\r\nFIRSTRUN="), std::string::npos) << stored;
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 2) << stored;
  }
}

TEST_F(ConfigTest, AFailedWriteKeepsTheOldFileAndSaysWhichFile) {
  Write(ConfigPath(), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
  ASSERT_TRUE(ConfigIniRead(Game->SubPath, ConfigValues).has_value());
  ConfigValues.ShowTimer = 0;
  TResult<> saved;
  {
    WriteFailure full;
    saved = ConfigIniUpdate(ConfigValues);
  }
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().find("Failed to save the file: utf8::" + ConfigPath()), std::string::npos) << saved.error();
  EXPECT_EQ(Read(ConfigPath()), "SHOWTIMER=1\r\nFIRSTRUN=0\r\n");
  EXPECT_TRUE(TemporaryFiles(user_).empty());
  EXPECT_FALSE(AnyWorldWritable(home_));
}

TEST_F(ConfigTest, NothingIsWrittenBeforeStartUpHasNamedTheFile) {
  ConfigIni.FileName.clear();
  EXPECT_TRUE(ConfigIniUpdate(ConfigValues).has_value());
  EXPECT_FALSE(Exists(ConfigPath()));
}

}  // namespace
