#include "common/testreport.h"

#include <cmath>
#include <cstdio>

#include "common/errors.h"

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

void TestReportRect(const std::string& kind, const std::string& owner, const std::string& name, float x, float y,
                    int w, int h) {
  if (!TestReportEnabled()) return;
  const auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  TestReport({kind, owner, name, whole(x), whole(y), std::to_string(w), std::to_string(h)});
}
