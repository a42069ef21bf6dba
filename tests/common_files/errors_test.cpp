// Error reports, the error log, the fatal loaders and "log.txt".
#include <gtest/gtest.h>

#include "common/errors.h"
#include "platform/io/clock.h"
#include "platform/io/folders.h"
#include "platform/io/stream.h"
#include "tests/common_files/files_fixtures.h"
#include "tests/support/fake_hosts.h"

namespace {

// Points the error and log paths at a scratch folder and fixes the clock, so whole log files can
// be compared byte for byte.
class Errors : public ::testing::Test {
 protected:
  void SetUp() override {
    ccGraphicalErrors = 0;
    DebugInt = 0;
    // The separator is part of the value, since file names are appended to these paths directly.
    ccErrorPath = dir.Path() + "/";
    ccSubPath = dir.Path() + "/";
    plat::SetLocalTimeSource([] { return plat::TLocalTime{2026, 3, 5, 7, 8, 9}; });
  }
  // These settings are global and outlive the fixture; left alone, they would point later tests at
  // a folder that has been deleted.
  void TearDown() override {
    plat::SetLocalTimeSource({});
    plat::SetDataFolder("");
    ccErrorPath.clear();
    ccSubPath.clear();
    DebugInt = 0;
  }
  TScratchDir dir;
};

TEST_F(Errors, ErrorLogHoldsTheLastReportOnThreeLines) {
  ccErrorLog("first");
  ccErrorLog("(9) Error loading bitmap data/x.png");
  // Comparing the whole file shows that the second report replaced the first instead of following
  // it.
  EXPECT_EQ(dir.Get("ErrorLog.txt"), "Date: 05 Mar 2026\r\nTime: 07:08:09\r\n(9) Error loading bitmap data/x.png\r\n");
  ccErrorPath = dir / "no such folder/";
  EXPECT_EQ(ccErrorLog("lost"), 0);  // skipped, not an error
}

TEST_F(Errors, RunTimeErrorThrowsAndTheHandlerPrefixesOnlyRuntimeErrors) {
  try {
    ccRunTimeError("Error loading sample sound/x.ogg", 1);
    // Reached just when nothing was thrown; without it a report that returned would pass
    // unnoticed.
    FAIL();
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading sample sound/x.ogg");
    EXPECT_EQ(ccHandlerMessage(e), "Error loading sample sound/x.ogg");
    // A nonzero DebugInt is put in front of the message by the handler, not stored in the
    // exception. TIniSaveError keeps its text as it is, even with DebugInt at 9.
    DebugInt = 9;
    EXPECT_EQ(ccHandlerMessage(e), "(9) Error loading sample sound/x.ogg");
    EXPECT_EQ(ccHandlerMessage(TStreamReadError()), "(9) Error reading from stream");
    EXPECT_EQ(ccHandlerMessage(TIniSaveError("(5007) Failed to save the file: utf8::x.ini")),
              "(5007) Failed to save the file: utf8::x.ini");
  }
}

TEST_F(Errors, GraphicalReportsShowTheBoxLogAndReturn) {
  // With this set and a second argument of 0, the report goes to the dialog and the error log and
  // then returns 0 instead of throwing.
  ccGraphicalErrors = 1;
  testsupport::TFakeGameLink link;
  EXPECT_EQ(ccRunTimeError("drawn", 0), 0);
  EXPECT_EQ(link.Dialogs, std::vector<std::string>{"drawn"});
  EXPECT_EQ(dir.Get("ErrorLog.txt"), "Date: 05 Mar 2026\r\nTime: 07:08:09\r\ndrawn\r\n");
}

TEST_F(Errors, LoadFileLowerCasesOnlyBelowTheDataFolder) {
  plat::SetDataFolder(dir / "Game Data/");
  dir.Put("Game Data/data/text/gametext.txt", "hello");
  dir.Put("Mine/Profile.DAT", "mine");
  // Below the data folder the path becomes data/text/gametext.txt, while "Game Data" itself keeps
  // its capitals. This needs a case-sensitive file system to mean anything, as does the
  // profile.dat check.
  auto stream = ccLoadFile(dir / "Game Data/Data/TEXT/GameText.txt");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->ReadString(5), "hello");
  EXPECT_TRUE(ccLoadFile(dir / "Mine/Profile.DAT"));
  // The name is lower-cased here too, and a folder counts as existing.
  EXPECT_EQ(ccFileExists(dir / "Game Data/DATA"), 1);
  EXPECT_EQ(ccFileExists(dir / "Mine/profile.dat"), 0);

  const std::string missing = dir / "Game Data/data/Missing.TXT";
  try {
    ccLoadFile(missing);
    FAIL();
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading file " + missing);  // capitals kept
  }
}

TEST_F(Errors, LogFileAppendsDatedLines) {
  qmLogToFile("started");
  qmLogToFile(TRunTimeError("boom"));
  // Affects the next runtime error alone: the line before was written with DebugInt at 0 and has
  // no number, and the TIniSaveError gets neither number nor "Exception Caught".
  DebugInt = 12;
  qmLogToFile(TRunTimeError("bang"));
  qmLogToFile(TIniSaveError("(5007) saved"));
  EXPECT_EQ(dir.Get("log.txt"),
            "[05 Mar 2026 07:08:09] started\r\n"
            "[05 Mar 2026 07:08:09] Exception Caught: boom\r\n"
            "[05 Mar 2026 07:08:09] Exception Caught: (12) bang\r\n"
            "[05 Mar 2026 07:08:09] (5007) saved\r\n");
  EXPECT_EQ(qmAppendTextToFile(dir / "none/x.txt", "lost"), "");
}

TEST_F(Errors, AppPathEndsInApp) {
  const std::string app = ccAppFileNonDebug();
  // Stops the test before size() - 4 can wrap around on a shorter string.
  ASSERT_GE(app.size(), 4u);
  EXPECT_EQ(app.substr(app.size() - 4), ".app");
  EXPECT_EQ(ccGetSpecialFolder(26), "");
  // Expected to be empty even where the environment defines HOME.
  EXPECT_EQ(ccGetEnvVar("HOME"), "");
}

}  // namespace
