// What the log says of a sound device that goes away, comes back, or keeps
// failing: one line for the loss, one for a return that held.
#include "audio/devicelog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::TAudioDeviceChange;

// A script of what the device does, in order: 'L' lost, 'B' back, a number
// of milliseconds passed mixing ("m500") or resting ("r500"), by passes of
// 20 ms. The lines the log writes.
std::vector<std::string> LinesOf(const std::vector<std::string>& script) {
  TSoundDeviceLog log;
  std::vector<std::string> lines;
  int now = 1000;
  auto keep = [&](const std::string& line) {
    if (!line.empty()) lines.push_back(line);
  };
  for (const std::string& step : script) {
    if (step == "L" || step == "B") {
      keep(log.Change(step == "L" ? TAudioDeviceChange::Lost : TAudioDeviceChange::Back, now));
      keep(log.Pass(now, true));
      continue;
    }
    const bool mixing = step[0] == 'm';
    for (int left = std::stoi(step.substr(1)); left > 0; left -= 20) {
      now += 20;
      keep(log.Pass(now, mixing));
    }
  }
  return lines;
}

const std::string kLost =
    "The sound device went away: the game plays on without sound and tries to open one every 3 s";
const std::string kBack = "A sound device is open again: sound is back";

TEST(SoundDeviceLog, ALossIsWrittenOnceAndAReturnOnceItHeld) {
  const struct {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> lines;
  } cases[] = {
      {"lost for good", {"L", "m60000"}, {kLost}},
      {"back and held", {"L", "m3000", "B", "m10000"}, {kLost, kBack}},
      {"back, not held yet", {"L", "m3000", "B", "m9980"}, {kLost}},
      // A device that opens and fails at once, try after try, for a minute.
      {"failing on every try",
       {"L", "m3000", "B", "m20", "L", "m3000", "B", "m20", "L", "m3000", "B", "m20", "L", "m60000"},
       {kLost}},
      {"failing, then held",
       {"L", "m3000", "B", "L", "m3000", "B", "L", "m3000", "B", "m10000"},
       {kLost, kBack + ", after 2 that opened and failed again"}},
      // Time at rest is not time the device proved itself in.
      {"back but resting", {"L", "m3000", "B", "r60000", "m9980"}, {kLost}},
      {"back, resting, then mixing", {"L", "m3000", "B", "r60000", "m10000"}, {kLost, kBack}},
      // A device that held and then went away again is a new loss.
      {"lost again after it held", {"L", "B", "m10000", "m60000", "L", "m3000", "B", "m10000"},
       {kLost, kBack, kLost, kBack}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(c.script), c.lines) << c.name;
}

}  // namespace
