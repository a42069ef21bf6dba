// A playing device that goes away under the audio layer, for real: OpenAL
// Soft's file writer writes to /dev/full, fails, and reports the device
// disconnected. The layer notices it once, keeps what its channels play
// without touching the closed device, tries another every kAudioRetryMs of
// the injectable clock, and carries on on the next one that opens: the
// mixed output is read back from the file that device writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/devicelog.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/test_display.h"

namespace fs = std::filesystem;
using namespace audiotest;
using plat::TAudioDeviceChange;

namespace {

// The writer's output path, a link the tests point where they need it.
std::string& OutputLink() {
  static std::string link;
  return link;
}

// Before the library reads its settings: the file writer, without dither
// (silence is 0), writing to OutputLink().
void UseTheFileWriter() {
  if (!OutputLink().empty()) return;
  const std::string dir = testsupport::MakeTempDir("audio-device");
  OutputLink() = dir + "/out.wav";
  std::ofstream(dir + "/alsoft.conf") << "[general]\ndrivers = wave\ndither = false\nfrequency = 44100\n"
                                      << "channels = stereo\nsample-type = float32\n[wave]\nfile = " << OutputLink()
                                      << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", (dir + "/alsoft.conf").c_str(), 1);
}

void PointOutputAt(const std::string& target) {
  fs::remove(OutputLink());
  fs::create_symlink(target, OutputLink());
}

std::string Folder() { return fs::path(OutputLink()).parent_path().string(); }

// Lets the real-time mixer run for a moment.
void Moment() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// Updates until the layer reports a change; None when none came within a minute.
TAudioDeviceChange WaitForChange() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    plat::UpdateSoundStreams();
    if (TAudioDeviceChange change = plat::TakeAudioDeviceChange(); change != TAudioDeviceChange::None) return change;
    Moment();
  }
  return TAudioDeviceChange::None;
}

// The loudest sample of the 32-bit float stereo data the writer put in the
// file between the two sizes of the file; the device's streams are kept
// topped up while the file grows to the second size.
float PeakBetween(const std::string& path, uintmax_t from, uintmax_t to) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end && fs::file_size(path) < to) {
    plat::UpdateSoundStreams();
    Moment();
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The samples start after the "data" chunk's header.
  const size_t data = bytes.find("data");
  if (data == std::string::npos) return 0;
  const uintmax_t first = data + 8;
  from = std::max(from, first);
  float peak = 0;
  for (uintmax_t at = from - (from - first) % 4; at + 4 <= to && at + 4 <= bytes.size(); at += 4) {
    float v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

class DeviceLoss : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseTheFileWriter(); }
  void TearDown() override { plat::CloseAudio(); }
};

// The device goes away while a song streams on one channel; an effect is
// started while there is none. One loss is reported; the song stands and
// counts as playing however often the streams are updated, the effect is
// over at once. A try while no device can be opened changes nothing; the
// next try is kAudioRetryMs later by the clock, and on that device the song
// is heard again at the volume it had, the effect is not played late, and the
// effect's samples are on the new device when it is played again.
TEST_F(DeviceLoss, ALostDeviceIsReportedOnceAndWhatPlayedGoesOnOnTheNextOne) {
  plat::TManualClock clock;
  PointOutputAt("/dev/full");
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  auto song = plat::LoadSound(WriteTemp("song.ogg", MakeOgg(2, 44100, 20 * 44100)), SOUND_STREAM);
  TWavSpec clickSpec;
  clickSpec.samples = Sine16(4410, 2, 440, 8000);
  auto click = plat::LoadSound(MakeWav(clickSpec));
  ASSERT_TRUE(song && click);
  auto music = plat::AllocChannel();
  music->Cue(song);
  music->SetVolume(0.5f);
  music->SetPaused(0);

  ASSERT_EQ(WaitForChange(), TAudioDeviceChange::Lost);
  EXPECT_EQ(plat::AudioDriver(), "OpenAL");
  for (int i = 0; i < 200; ++i) {
    plat::UpdateSoundStreams();
    clock.Advance(10);
  }
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None) << "the loss is reported once";
  EXPECT_EQ(music->Playing(), 1) << "the song stands where it was";
  EXPECT_EQ(click->Buffer(), 0u);
  auto effect = plat::AllocChannel();
  EXPECT_EQ(effect->Driver(), "OpenAL");
  effect->Cue(click);
  effect->SetPaused(0);
  EXPECT_EQ(effect->Playing(), 0) << "an effect without a device is over at once";

  // No device can be opened at the first try.
  PointOutputAt(Folder() + "/nowhere/out.wav");
  clock.Advance(plat::kAudioRetryMs - 2000);
  plat::UpdateSoundStreams();
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None);
  EXPECT_EQ(music->Playing(), 1);

  // The next one could open one, and does when it is due.
  const std::string heard = Folder() + "/heard.wav";
  PointOutputAt(heard);
  clock.Advance(plat::kAudioRetryMs - 1);
  plat::UpdateSoundStreams();
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None) << "tried again before its time";
  EXPECT_FALSE(fs::exists(heard));
  clock.Advance(1);
  plat::UpdateSoundStreams();
  ASSERT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::Back);
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None);
  EXPECT_EQ(music->Playing(), 1);
  EXPECT_EQ(effect->Playing(), 0) << "the effect is not played late";

  // A tenth of a second or more into the new device, half a second of the
  // song at the volume it had, then at full volume.
  constexpr uintmax_t kSecond = 44100 * 2 * 4;
  const uintmax_t start = fs::file_size(heard);
  const float restored = PeakBetween(heard, start + kSecond / 10, start + kSecond * 6 / 10);
  music->SetVolume(1.0f);
  const uintmax_t later = fs::file_size(heard);
  const float full = PeakBetween(heard, later + kSecond / 5, later + kSecond * 7 / 10);
  EXPECT_GT(restored, 0.05f) << "the song is heard on the new device";
  EXPECT_NEAR(restored / full, 0.5f, 0.08f) << restored << " then " << full;

  effect->Cue(click);
  effect->SetPaused(0);
  EXPECT_NE(click->Buffer(), 0u) << "the effect's samples are on the new device";
  EXPECT_EQ(effect->Playing(), 1);
  music.reset();
  effect.reset();
}

// A device that keeps failing: every try opens it, and its first writes fail.
// For a minute of the clock the log gets one line, the loss, however many
// devices opened and failed meanwhile; once one holds (mixes for the log's
// steady time), one more line says so and counts the failed ones.
TEST_F(DeviceLoss, ADeviceThatKeepsFailingWritesOneLineForAMinute) {
  plat::TManualClock clock;
  PointOutputAt("/dev/full");
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  auto song = plat::LoadSound(WriteTemp("song.ogg", MakeOgg(2, 44100, 20 * 44100)), SOUND_STREAM);
  ASSERT_TRUE(song);
  auto music = plat::AllocChannel();
  music->Cue(song);
  music->SetPaused(0);

  TSoundDeviceLog log;
  std::vector<std::string> lines;
  int changes = 0, failed = 0;
  // Each change as the game's frame loop meets it, with a pass after it.
  auto take = [&](TAudioDeviceChange change) {
    ++changes;
    for (const std::string& line : {log.Change(change, plat::MilliSecs()),
                                    log.Pass(plat::MilliSecs(), !plat::AudioResting())})
      if (!line.empty()) lines.push_back(line);
  };
  ASSERT_EQ(WaitForChange(), TAudioDeviceChange::Lost);
  take(TAudioDeviceChange::Lost);
  const int start = plat::MilliSecs();
  while (plat::MilliSecs() - start < 60000) {
    for (int i = 0; i < plat::kAudioRetryMs / 100; ++i) {
      clock.Advance(100);
      plat::UpdateSoundStreams();
      if (const std::string line = log.Pass(plat::MilliSecs(), !plat::AudioResting()); !line.empty())
        lines.push_back(line);
    }
    // The try opens a device, which fails at its first write.
    const TAudioDeviceChange opened = plat::TakeAudioDeviceChange();
    ASSERT_EQ(opened, TAudioDeviceChange::Back);
    take(opened);
    ASSERT_EQ(WaitForChange(), TAudioDeviceChange::Lost);
    take(TAudioDeviceChange::Lost);
    ++failed;
  }
  std::printf("a minute of a failing device: %d changes reported, %zu lines logged\n", changes, lines.size());
  EXPECT_GE(changes, 2 * 60000 / plat::kAudioRetryMs - 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("went away"), std::string::npos) << lines[0];

  // A device that works opens at the next try and holds, while the song
  // (started again: each failed device took its queued buffers with it)
  // keeps its mixer busy.
  music->Cue(song);
  music->SetPaused(0);
  PointOutputAt(Folder() + "/held.wav");
  while (plat::TakeAudioDeviceChange() != TAudioDeviceChange::Back) {
    clock.Advance(100);
    plat::UpdateSoundStreams();
  }
  take(TAudioDeviceChange::Back);
  for (int i = 0; i < TSoundDeviceLog::kSteadyMs / 100; ++i) {
    clock.Advance(100);
    plat::UpdateSoundStreams();
    if (const std::string line = log.Pass(plat::MilliSecs(), !plat::AudioResting()); !line.empty())
      lines.push_back(line);
  }
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("sound is back, after " + std::to_string(failed) + " that opened"),
            std::string::npos)
      << lines[1];
  music.reset();
}

// A device the layer could not open at the start is not looked for later:
// the game runs silent as it started.
TEST_F(DeviceLoss, NoDeviceAtTheStartIsNotLookedForLater) {
  plat::TManualClock clock;
  PointOutputAt(Folder() + "/nowhere/out.wav");
  EXPECT_FALSE(plat::SetAudioDriver("OpenAL"));
  EXPECT_EQ(plat::AudioDriver(), "None");
  PointOutputAt(Folder() + "/start.wav");
  for (int i = 0; i < 10; ++i) {
    clock.Advance(plat::kAudioRetryMs);
    plat::UpdateSoundStreams();
  }
  EXPECT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::None);
  EXPECT_EQ(plat::AudioDriver(), "None");
  EXPECT_EQ(plat::AllocChannel()->Driver(), "None");
  EXPECT_FALSE(fs::exists(Folder() + "/start.wav"));
}

}  // namespace
