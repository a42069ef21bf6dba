// The test build's report file: lines written at once and lines that wait
// for the frame being drawn to be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "common/testreport.h"
#include "platform/io/clock.h"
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

// The lines queued in the ticks of one frame, as written once it is shown: in
// their order, a line queued again while still the last of its kind once.
// The pointer may leave, come back and leave again between two frames (a
// window moved under a resting pointer, then the pointer moved off it): the
// last line about it must be its leaving.
TEST(TestReportFile, TheLinesOfAFrameKeepTheirOrderAndTheLastStateOfEachKind) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  using TLines = std::vector<std::vector<std::string>>;
  const struct {
    TLines queued;
    std::string written;
  } cases[] = {
      {{{"pointer", "left"}, {"pointer", "entered", "317", "226"}, {"pointer", "left"}},
       "pointer\tleft\npointer\tentered\t317\t226\npointer\tleft\n"},
      {{{"pointer", "entered", "10", "20"}, {"pointer", "left"}, {"pointer", "entered", "10", "20"}},
       "pointer\tentered\t10\t20\npointer\tleft\npointer\tentered\t10\t20\n"},
      // A dialog's arrival queued by two ticks, with other kinds between.
      {{{"shown", "Options"}, {"pointer", "left"}, {"display", "wayland", "windowed", "800", "600"},
        {"shown", "Options"}},
       "shown\tOptions\npointer\tleft\ndisplay\twayland\twindowed\t800\t600\n"},
      {{{"pointer", "left"}, {"pointer", "left"}}, "pointer\tleft\n"},
  };
  for (const auto& c : cases) {
    TScratchDir dir;
    ccErrorPath = dir.Path() + "/";
    for (const auto& line : c.queued) TestReportAfterFrame(line);
    TestReportFramePresented();
    TestReportShownFrame();
    EXPECT_EQ(dir.Get("testreport.txt"), c.written);
  }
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

// The soak judges growth by the live heap: a block held counts, a block
// freed does not, though the sanitizer keeps it in its quarantine (and so in
// the resident memory) for a while. The line comes at most once a second of
// the game's clock, and only when asked for.
TEST(TestReportFile, TheHeapLineCountsBlocksHeldAndNotBlocksFreedOnceASecond) {
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  constexpr size_t kBlock = 8 << 20;
  const size_t before = LiveHeapBytes();
  auto block = std::make_unique<char[]>(kBlock);
  std::memset(block.get(), 1, kBlock);
  const size_t held = LiveHeapBytes();
  EXPECT_GE(held, before + kBlock);
  block.reset();
  EXPECT_LT(LiveHeapBytes(), held - kBlock / 2);

  TScratchDir dir;
  ccErrorPath = dir.Path() + "/";
  setenv("TARNWICK_TEST_HEAP", "1", 1);
  plat::TManualClock clock;
  clock.Set(5000);
  TestReportHeap();
  clock.Advance(999);
  TestReportHeap();
  clock.Advance(1);
  TestReportHeap();
  const std::string text = dir.Get("testreport.txt");
  ASSERT_EQ(text.rfind("heap\t", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_GT(std::stoll(text.substr(5)), 0) << text;
  unsetenv("TARNWICK_TEST_HEAP");
  ccErrorPath.clear();
}

}  // namespace
