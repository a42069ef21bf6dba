#include "common/testreport.h"

#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "platform/io/clock.h"
#include "platform/window/display.h"

// The sanitizer runtime's count of live heap bytes; absent (null) in a
// build without it.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

bool TestReportEnabled() {
#ifdef TARNWICK_TEST_REPORT
  return true;
#else
  return false;
#endif
}

void TestReport(const std::vector<std::string>& fields) {
  if (!TestReportEnabled() || ccErrorPath.empty()) return;
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
  line += "\n";
  // Appended and flushed at once: a test reads it while the game runs.
  if (std::FILE* f = std::fopen((ccErrorPath + "testreport.txt").c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

namespace {

std::vector<std::vector<std::string>>& FrameLines() {
  static std::vector<std::vector<std::string>> lines;
  return lines;
}

}  // namespace

void TestReportAfterFrame(const std::vector<std::string>& fields) {
  // A line queued again for one frame while it is still the last of its
  // kind (a dialog started twice) is written once. One that changes a state
  // in between is written again: the pointer that left the window, came
  // back and left again within a frame's ticks is out, and the report's last
  // line about it must say so.
  if (!TestReportEnabled() || fields.empty()) return;
  auto& lines = FrameLines();
  const auto sameKind = std::find_if(lines.rbegin(), lines.rend(), [&fields](const std::vector<std::string>& line) {
    return !line.empty() && line.front() == fields.front();
  });
  if (sameKind == lines.rend() || *sameKind != fields) lines.push_back(fields);
}

namespace {
bool& FramePresented() {
  static bool presented = false;
  return presented;
}
}  // namespace

void TestReportFramePresented() { FramePresented() = true; }

void TestReportShownFrame() {
  if (!TestReportEnabled() || !FramePresented()) return;
  FramePresented() = false;
  if (FrameLines().empty()) return;
  const std::vector<std::vector<std::string>> lines = std::move(FrameLines());
  FrameLines().clear();
  // A test that reads the screen once it sees the line (or while the game
  // holds) must find this frame there, on a busy machine too.
  plat::WaitFrameShown();
  // TARNWICK_TEST_HOLD: one line to hold on, or several joined by ";".
  const char* hold = std::getenv("TARNWICK_TEST_HOLD");
  const std::string holds = hold ? ";" + std::string(hold) + ";" : std::string();
  for (const auto& fields : lines) {
    TestReport(fields);
    if (!holds.empty() && fields.size() >= 2 && holds.find(";" + fields[0] + " " + fields[1] + ";") != std::string::npos)
      raise(SIGSTOP);
  }
}

void TestReportThreads() {
  if (!TestReportEnabled()) return;
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end; it.increment(error))
    ++count;
  TestReport({"threads", error ? "?" : std::to_string(count)});
}

size_t LiveHeapBytes() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void TestReportHeap() {
  if (!TestReportEnabled()) return;
  static const bool wanted = std::getenv("TARNWICK_TEST_HEAP") != nullptr;
  static bool reported = false;
  static int last = 0;
  if (!wanted) return;
  const int now = plat::MilliSecs();
  if (reported && now - last < 1000) return;
  reported = true;
  last = now;
  TestReport({"heap", std::to_string(LiveHeapBytes())});
}

void TestReportSaved(const std::string& path) {
  if (!TestReportEnabled()) return;
  const size_t slash = path.find_last_of('/');
  TestReport({"saved", slash == std::string::npos ? path : path.substr(slash + 1)});
}

void TestReportRect(const std::string& kind, const std::string& owner, const std::string& name, float x, float y,
                    int w, int h) {
  if (!TestReportEnabled()) return;
  const auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  TestReport({kind, owner, name, whole(x), whole(y), std::to_string(w), std::to_string(h)});
}
