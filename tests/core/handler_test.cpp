// The top-level error handler and the shutdown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/errors.h"
#include "common/inifile.h"
#include "core/game.h"
#include "core/shutdown.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "tests/core/core_fixture.h"

namespace {

// The config file as the player-data layer hands it to shutdown: the two
// values and their save.
struct TConfigValues {
  int ShowTimer = 0;
  int FirstRun = 1;
};
TConfigValues ConfigValues;
TIniFile ConfigIni;

void InstallTestShutdownLink() {
  ShutdownLink().FirstRun = [] { return ConfigValues.FirstRun; };
  ShutdownLink().SetFirstRun = [](int v) { ConfigValues.FirstRun = v; };
  ShutdownLink().ConfigIniUpdate = [] {
    ConfigIni.Clear();
    ConfigIni.Add("ShowTimer", std::to_string(ConfigValues.ShowTimer));
    ConfigIni.Add("FirstRun", std::to_string(ConfigValues.FirstRun));
    ConfigIni.Save();
  };
}

// Where the URL handler writes what it was asked to open (it runs in the
// child process of a death test, so it leaves a file behind).
std::string gUrlLog;

class HandlerTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    StartGame();
    HandledErrors = 0;
    ShutdownRuns = 0;
    gUrlLog = user_ + "url.txt";
    plat::SetOpenURLHandler(&RecordOpen);
    ConfigValues = TConfigValues{};
    InstallTestShutdownLink();
    ConfigIni.FileName = user_ + "config";
    InstallationURL = "https://example.org/start?id=tarnwick";
  }
  void TearDown() override {
    plat::SetOpenURLHandler(nullptr);
    ConfigIni.FileName.clear();
    CoreFixture::TearDown();
  }
  static bool RecordOpen(const std::string& url) {
    WriteText(gUrlLog, ReadText(gUrlLog) + url + "\n");
    return true;
  }
  std::string LastLogLine() {
    const std::string log = ReadText(user_ + "ErrorLog.txt");
    const size_t end = log.rfind("\r\n");
    const size_t start = log.rfind("\r\n", end - 1);
    return log.substr(start + 2, end - start - 2);
  }
};

TEST_F(HandlerTest, OnlyRuntimeErrorsGetTheProgressMarker) {
  struct Case {
    int marker;
    std::function<void()> raise;
    std::string shown;
  } cases[] = {
      {9, [] { throw TRunTimeError("Data missing"); }, "(9) Data missing"},
      {0, [] { throw TRunTimeError("Data missing"); }, "Data missing"},
      {5, [] { throw std::runtime_error("platform"); }, "(5) platform"},
      {5007, [] { throw TIniSaveError("(5007) Failed to save the file: utf8::x.ini"); },
       "(5007) Failed to save the file: utf8::x.ini"},
      {3, [] { throw std::logic_error("other"); }, "other"},
  };
  for (auto& c : cases) {
    HandledErrors = 0;
    alerts_.clear();
    DebugInt = c.marker;
    try {
      c.raise();
    } catch (const std::exception& e) {
      HandleGeneralError(e);
    }
    ASSERT_EQ(alerts_.size(), 1u) << c.shown;
    EXPECT_EQ(alerts_[0], c.shown);
    EXPECT_EQ(LastLogLine(), c.shown);
    EXPECT_EQ(ReadText(user_ + "ErrorLog.txt").rfind("Date: ", 0), 0u);
  }
}

TEST_F(HandlerTest, AnErrorRunStillEndsThroughShutdownOnce) {
  plat::CloseAudio();  // no mixer thread may hold a lock across the fork
  GTEST_FLAG_SET(death_test_style, "fast");  // the child works on this test's folders
  EXPECT_EXIT(RunProgram(
                  [] {
                    DebugInt = 9;
                    throw TRunTimeError("Data pak missing");
                  },
                  nullptr),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastLogLine(), "(9) Data pak missing");
  EXPECT_TRUE(Exists(user_ + "goodexit.dat"));
  EXPECT_EQ(ReadText(gUrlLog), InstallationURL + "\n");  // first run: the page opens
  EXPECT_EQ(ReadText(user_ + "config.ini"), "SHOWTIMER=0\r\nFIRSTRUN=0\r\n");
}

TEST_F(HandlerTest, TheGettingStartedPageOpensOnTheFirstRunOnly) {
  ConfigValues.FirstRun = 0;  // as read from an earlier run's config file
  EXPECT_EQ(RunShutdownSteps(), 0);
  EXPECT_FALSE(Exists(gUrlLog));
  EXPECT_TRUE(Exists(user_ + "goodexit.dat"));

  ShutdownRuns = 0;
  ConfigValues.FirstRun = 1;
  InstallationURL.clear();  // an empty address opens nothing
  RunShutdownSteps();
  EXPECT_FALSE(Exists(gUrlLog));
  EXPECT_EQ(ConfigValues.FirstRun, 0);
}

TEST_F(HandlerTest, AFailedConfigSaveIsLoggedAndShutdownRunsOnce) {
  ConfigIni.FileName = user_ + "no such folder/config";
  EXPECT_NO_THROW(EXPECT_EQ(RunShutdownSteps(), 0));
  EXPECT_EQ(RunShutdownSteps(), 1);  // a second call does nothing
  EXPECT_TRUE(Exists(user_ + "goodexit.dat"));
  const std::string log = ReadText(user_ + "log.txt");
  EXPECT_NE(log.find("(5007) Failed to save the file: utf8::"), std::string::npos) << log;
  EXPECT_EQ(log.find("(5007) (5007)"), std::string::npos) << log;
  EXPECT_FALSE(Exists(user_ + "ErrorLog.txt"));  // no error report for it
}

TEST_F(HandlerTest, ANormalEndWithAFailingConfigSaveExitsCleanly) {
  plat::CloseAudio();  // no mixer thread may hold a lock across the fork
  GTEST_FLAG_SET(death_test_style, "fast");
  ConfigIni.FileName = user_ + "no such folder/config";
  EXPECT_EXIT(RunProgram([] { Game->InstantExit = 1; }, nullptr), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(Exists(user_ + "goodexit.dat"));
  EXPECT_FALSE(Exists(user_ + "ErrorLog.txt"));
}

}  // namespace
