// Ini files: declared keys, the file's format, and failed saves.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "common/errors.h"
#include "common/inifile.h"
#include "common/pakfile.h"
#include "common/testreport.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// Checks how settings objects with declared keys are filled from ini files and written back, and
// how a failure reaches the caller. The base fixture gives each test its own scratch folder and
// clears the global step marker; the derived one adds the packed store as a second source. File
// names are set without their ending, and loading and saving add ".ini". A failed save of the
// plain class throws an error with a step marker or returns a result, while the derived class
// throws a run-time error.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ccGraphicalErrors = 0;
    // A failed save leaves its step number in this global, so it is cleared before and after a
    // test to keep a 5007 from leaking into the next one.
    DebugInt = 0;
  }
  void TearDown() override { DebugInt = 0; }

  // Keys are declared in the order in which the file will list them. Each call returns a separate
  // object with the default values but the same file name, so a second one can check what the
  // first one wrote.
  TIniFile Settings() {
    TIniFile ini;
    ini.FileName = dir / "Tarnwick";
    ini.Add("Version No", "1");
    ini.Add("Sound", "1");
    ini.Add("Sound Volume", "50");
    ini.Add("Profile Name", "");
    return ini;
  }

  TScratchDir dir;
};

TEST_F(IniFile, MissingFileIsWrittenWithTheDefaults) {
  TIniFile ini = Settings();
  ini.Load();
  // Nothing calls Save here: Load itself creates the missing file.
  EXPECT_EQ(dir.Get("Tarnwick.ini"), "VERSION NO=1\r\nSOUND=1\r\nSOUND VOLUME=50\r\nPROFILE NAME=\r\n");
}

TEST_F(IniFile, LoadTakesOverDeclaredKeysAndRewritesTheFile) {
  dir.Put("Tarnwick.ini",
          "profile name=Zoë=Queen\n"  // lower-case key, "=" inside the value, UTF-8
          "EXTRA=gone\r\n"
          "SOUND = 0\r\n"             // blanks around "=": a different key
          "Sound Volume=10\r\n"
          "SOUND VOLUME=70\r\n"       // the last of two lines wins
          "VERSION NO");              // no "=": empties the key; no final line end
  TIniFile ini = Settings();
  ini.Load();
  EXPECT_EQ(ini.Find("profile name")->Value, "Zoë=Queen");
  EXPECT_EQ(ini.Find("SOUND")->Value, "1");
  EXPECT_EQ(ini.Find("Sound Volume")->Value, "70");
  EXPECT_EQ(ini.Find("VERSION NO")->Value, "");
  // The rewritten file follows the declared order, not the order it was read in. Keys become upper
  // case, EXTRA is dropped, and "SOUND " with its blank did not match, so SOUND keeps its default
  // of 1.
  EXPECT_EQ(dir.Get("Tarnwick.ini"), "VERSION NO=\r\nSOUND=1\r\nSOUND VOLUME=70\r\nPROFILE NAME=Zoë=Queen\r\n");

  // Changed values come back unchanged, non-ASCII bytes included, with no BOM.
  ini.Find("Profile Name")->Value = "Ünïcode ♠";
  ini.Save();
  // A new object starts with an empty profile name, so the right value can have come from the disk
  // alone.
  TIniFile again = Settings();
  again.Load();
  EXPECT_EQ(again.Find("PROFILE NAME")->Value, "Ünïcode ♠");
  EXPECT_NE(dir.Get("Tarnwick.ini").substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(IniFile, AKeyDeclaredTwiceIsWrittenTwice) {
  TIniFile ini;
  ini.FileName = dir / "twice";
  ini.Add("a", "1");
  ini.Add("A", "2");
  dir.Put("twice.ini", "A=9\r\n");
  ini.Load();
  // The one line read sets both entries, replacing the defaults 1 and 2, and each entry is then
  // written as its own line.
  EXPECT_EQ(dir.Get("twice.ini"), "A=9\r\nA=9\r\n");
  ini.Remove("a");
  // Remove ignores case and takes out both entries, not just the first match.
  EXPECT_TRUE(ini.Lines.empty());
}

TEST_F(IniFile, AFileThatCannotBeCreatedFailsWithTheStepMarker) {
  TIniFile ini = Settings();
  ini.FileName = dir / "no such folder/Tarnwick";
  try {
    ini.Save();
    FAIL() << "the save should fail";
  } catch (const std::runtime_error& e) {
    FAIL() << "must not be a runtime error, or the handler would add its marker again: " << e.what();
  } catch (const TIniSaveError& e) {
    EXPECT_EQ(std::string(e.what()), "(5007) Failed to save the file: utf8::" + ini.FileName + ".ini");
    // The marker is already part of the text, so the handler has to pass the message on unchanged.
    EXPECT_EQ(ccHandlerMessage(e), e.what());
  }
  EXPECT_EQ(DebugInt, 5007);
}

TEST_F(IniFile, WriteReturnsTheFailureForTheCallerToRecover) {
  TIniFile ini = Settings();
  TResult<> written = ini.Write();
  ASSERT_TRUE(written) << written.error();
  EXPECT_NE(dir.Get("Tarnwick.ini").find("SOUND VOLUME=50\r\n"), std::string::npos);

  ini.FileName = dir / "no such folder/Tarnwick";
  // Starts as a failure with other text, so the message checked below must come from the
  // assignment inside the no-throw check.
  TResult<> failed = TResult<>(Fail("unset"));
  EXPECT_NO_THROW(failed = ini.Write());
  ASSERT_FALSE(failed);
  // The returned text has no "(5007)" in front and is worded differently from the one Save throws,
  // but the global marker is set all the same.
  EXPECT_EQ(failed.error(), "Failed to save file utf8::" + ini.FileName + ".ini");
  EXPECT_EQ(DebugInt, 5007);
}

// The test build reports a file written whole by its name alone; a write
// that failed is not reported.
TEST_F(IniFile, AWrittenFileIsReportedAndAFailedOneIsNot) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  TScratchDir report;
  // The path is used as a plain prefix, hence the slash. It is a global, so it is cleared again
  // before the check to keep later saves out of this report.
  ccErrorPath = report.Path() + "/";
  TIniFile ini = Settings();
  EXPECT_TRUE(ini.Write());
  ini.FileName = dir / "no such folder/Tarnwick";
  EXPECT_FALSE(ini.Write());
  ccErrorPath.clear();
  EXPECT_EQ(report.Get("testreport.txt"), "saved\tTarnwick.ini\n");
}

TEST_F(IniFile, TheOldFileSurvivesAFailedWrite) {
  TIniFile ini = Settings();
  ini.Load();
  const std::string before = dir.Get("Tarnwick.ini");

  // A file-size limit makes the write fail part-way, as a full disk would.
  ini.Find("Profile Name")->Value = std::string(64 * 1024, 'x');
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process when a write passes the limit; ignored, the write
  // returns an error that the code under test can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so a process without privileges may
  // raise the soft one again afterwards.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool failed = false;
  try {
    ini.Save();
  } catch (const TIniSaveError& e) {
    failed = true;
    EXPECT_EQ(std::string(e.what()), "(5007) Failed to save the file: utf8::" + ini.FileName + ".ini");
  }
  // The limit holds for the whole process, so it is put back before the checks and before another
  // test writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(failed);
  EXPECT_EQ(dir.Get("Tarnwick.ini"), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Tarnwick.ini"});  // no temporary file left
}

class QMIni : public IniFile {
 protected:
  QMIniFile Config(const std::string& base) {
    QMIniFile ini;
    ini.FileName = base;
    ini.Add("ShowTimer", "1");
    ini.Add("FirstRun", "1");
    return ini;
  }
  void TearDown() override {
    // The store is a global, so one left behind would still answer in later tests. It goes first,
    // then the base fixture clears its own state.
    pakManager.reset();
    IniFile::TearDown();
  }
};

TEST_F(QMIni, ReadsFromDiskOrStoreAndSavesOnRequest) {
  dir.Put("config.ini", "FIRSTRUN=0\r\nshowtimer=0\r\n");
  QMIniFile disk = Config(dir / "config");
  disk.Load(0, 0);
  EXPECT_EQ(disk.Find("SHOWTIMER")->Value, "0");
  EXPECT_EQ(disk.Find("FIRSTRUN")->Value, "0");

  // The file starts with a UTF-8 byte order mark. It has to be dropped on reading, or the first
  // key would not match SHOWTIMER.
  dir.Put("res/Level.ini", "\xEF\xBB\xBF" "SHOWTIMER=7\r\n");
  pakManager = TPakFileManager::Create(dir / "res", ".pak");
  QMIniFile store = Config(dir / "out/level");
  std::filesystem::create_directories(dir / "out");
  // For the store the name is relative to its folder: "level" becomes "level.ini", which finds the
  // file stored as "Level.ini".
  store.FileName = "level";
  // A second argument of 1 reads from the store, 0 from the disk.
  store.Load(0, 1);  // the store's names are lower-cased
  EXPECT_EQ(store.Find("SHOWTIMER")->Value, "7");
  EXPECT_FALSE(dir.Exists("level.ini"));

  store.FileName = dir / "out/level";
  store.Save();
  // FIRSTRUN is not in the store's file, so its declared default of 1 is what gets saved.
  EXPECT_EQ(dir.Get("out/level.ini"), "SHOWTIMER=7\r\nFIRSTRUN=1\r\n");
}

TEST_F(QMIni, TextWithoutAMarkIsReadAsUtf8WhenItIsAndByteByByteOtherwise) {
  dir.Put("a.ini", "SHOWTIMER=Zoë\r\n");
  dir.Put("b.ini", "SHOWTIMER=Zo\xEB\r\n");  // one byte per character
  QMIniFile a = Config(dir / "a");
  a.Load(1, 0);
  QMIniFile b = Config(dir / "b");
  b.Load(1, 0);
  EXPECT_EQ(a.Find("SHOWTIMER")->Value, "Zoë");
  // A lone EB byte followed by CR is not valid UTF-8, so it is taken as the character with code
  // EB, which is "ë" and becomes the two bytes C3 AB.
  EXPECT_EQ(b.Find("SHOWTIMER")->Value, "Zoë");
  // Saving and loading again never changes the text.
  a.Load(1, 0);
  EXPECT_EQ(a.Find("SHOWTIMER")->Value, "Zoë");
}

TEST_F(QMIni, MissingFilesAndFailedSavesAreFatal) {
  QMIniFile missing = Config(dir / "Missing");
  try {
    missing.Load(0, 0);
    FAIL();
  } catch (const TRunTimeError& e) {
    // The "/" binds tighter than "+", so the folder and name are joined first and the text is put
    // in front. The name keeps its capital M.
    EXPECT_EQ(std::string(e.what()), "Error loading file " + dir / "Missing.ini");
  }
  // A store over a folder that does not exist is empty and not an error, so the failure comes from
  // the lookup.
  pakManager = TPakFileManager::Create(dir / "none", ".pak");
  QMIniFile notInStore = Config("nothing");
  try {
    notInStore.Load(0, 1);
    FAIL();
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Could not read file 'nothing.ini'");
  }
  QMIniFile unsaved = Config(dir / "no folder/config");
  try {
    unsaved.Save();
    FAIL();
  } catch (const TRunTimeError& e) {
    // The plain class reports a failed save with its own error type and a marker; here it is a
    // run-time error without one.
    EXPECT_EQ(std::string(e.what()), "Failed to save file utf8::" + dir / "no folder/config.ini");
  }
}

}  // namespace
