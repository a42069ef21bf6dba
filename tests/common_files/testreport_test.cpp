// The test build's report file: lines written at once and lines that wait
// for the frame being drawn to be shown.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/testreport.h"
#include "tests/common_files/files_fixtures.h"

namespace {

TEST(TestReportFile, AFrameLineWaitsForItsFrameAndIsWrittenOnce) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  TScratchDir dir;
  ccErrorPath = dir.Path() + "/";
  TestReport({"screen", "ingame"});
  TestReportAfterFrame({"overlay", "shown"});
  TestReport({"level-start", "4", "010.layout", "4"});
  EXPECT_EQ(dir.Get("testreport.txt"), "screen\tingame\nlevel-start\t4\t010.layout\t4\n");
  TestReportShownFrame();
  TestReportShownFrame();
  EXPECT_EQ(dir.Get("testreport.txt"), "screen\tingame\nlevel-start\t4\t010.layout\t4\noverlay\tshown\n");
  ccErrorPath.clear();
}

}  // namespace
