// The test build's report file: lines written at once and lines that wait
// for the frame being drawn to be shown.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "common/errors.h"
#include "common/testreport.h"
#include "tests/common_files/files_fixtures.h"

namespace {

TEST(TestReportFile, AFrameLineWaitsForItsFrameToBePresentedAndIsWrittenOnce) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  TScratchDir dir;
  ccErrorPath = dir.Path() + "/";
  TestReport({"screen", "ingame"});
  TestReportAfterFrame({"overlay", "shown"});
  TestReport({"level-start", "4", "010.layout", "4"});
  EXPECT_EQ(dir.Get("testreport.txt"), "screen\tingame\nlevel-start\t4\t010.layout\t4\n");
  // A second logic tick before the frame is presented: the line still waits.
  TestReportShownFrame();
  EXPECT_EQ(dir.Get("testreport.txt"), "screen\tingame\nlevel-start\t4\t010.layout\t4\n");
  TestReportFramePresented();
  TestReportShownFrame();
  TestReportShownFrame();
  EXPECT_EQ(dir.Get("testreport.txt"), "screen\tingame\nlevel-start\t4\t010.layout\t4\noverlay\tshown\n");
  ccErrorPath.clear();
}

// A player file written is named without its folder; the thread count is
// the process's own, one more while a thread of its runs.
TEST(TestReportFile, SavedFilesAndTheThreadsOfTheProcess) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  TScratchDir dir;
  ccErrorPath = dir.Path() + "/";
  TestReportSaved(dir.Path() + "/profiles/Mylayout.layout");
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return done; });
  });
  TestReportThreads();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  wake.notify_all();
  worker.join();
  TestReportThreads();
  const std::string text = dir.Get("testreport.txt");
  ASSERT_EQ(text.rfind("saved\tMylayout.layout\nthreads\t", 0), 0u) << text;
  const size_t first = text.find("threads\t") + 8, second = text.rfind("threads\t") + 8;
  EXPECT_EQ(std::stoi(text.substr(first)), std::stoi(text.substr(second)) + 1) << text;
  ccErrorPath.clear();
}

}  // namespace
