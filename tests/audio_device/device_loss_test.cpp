// A playing device that goes away under the audio layer, for real: OpenAL
// Soft's file writer writes to /dev/full, fails, and reports the device
// disconnected. The layer notices it once, keeps what its channels play
// without touching the closed device, tries another every kAudioRetryMs of
// the injectable clock, and carries on on the next one that opens: the
// mixed output is read back from the file that device writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "tests/audio_device/chirp_song.h"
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

// The left channel of the writer's 32-bit float stereo data in a file, from
// the frame on for that many frames; the device's streams are kept topped up
// while the file grows to hold them.
std::vector<float> HeardInFile(const std::string& path, size_t from, size_t frames) {
  std::string bytes;
  size_t data = std::string::npos;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    data = bytes.find("data");
    if (data != std::string::npos && bytes.size() >= data + 8 + (from + frames) * 8) break;
    plat::UpdateSoundStreams();
    Moment();
  }
  std::vector<float> left;
  for (size_t f = from; f < from + frames && data != std::string::npos && data + 8 + f * 8 + 4 <= bytes.size(); ++f) {
    float v = 0;
    std::memcpy(&v, bytes.data() + data + 8 + f * 8, 4);
    left.push_back(v);
  }
  return left;
}

// The first frame louder than a whisper; the size when there is none.
size_t FirstSound(const std::vector<float>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > 0.01f) return i;
  return samples.size();
}

// The writer's output heard as it comes, through a FIFO with the smallest
// pipe buffer, so that the device mixes little more than the test has heard;
// closing it makes the device's next write fail, and the device go away.
class TListener {
 public:
  explicit TListener(const std::string& path) {
    mkfifo(path.c_str(), 0600);
    // Opened for reading before the writer opens it, which then does not wait.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) return;
    fcntl(fd_, F_SETPIPE_SZ, 4096);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  ~TListener() { Close(); }
  TListener(const TListener&) = delete;
  TListener& operator=(const TListener&) = delete;

  bool Open() const { return fd_ >= 0; }
  // Hears the next frames (left channel), keeping the streams topped up.
  // False when the writer stopped first.
  bool Hear(size_t frames) {
    const size_t want = left_.size() + frames;
    char chunk[4096];
    while (left_.size() < want) {
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return false;
      bytes_.append(chunk, static_cast<size_t>(n));
      plat::UpdateSoundStreams();
      if (data_ == std::string::npos) {
        data_ = bytes_.find("data");
        if (data_ == std::string::npos) continue;
        bytes_.erase(0, data_ + 8);
      }
      size_t f = 0;
      for (; f + 8 <= bytes_.size(); f += 8) {
        float v = 0;
        std::memcpy(&v, bytes_.data() + f, 4);
        left_.push_back(v);
      }
      bytes_.erase(0, f);
    }
    return true;
  }
  const std::vector<float>& Heard() const { return left_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string bytes_;
  size_t data_ = std::string::npos;
  std::vector<float> left_;
};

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

// A device lost with a second and a half of the song heard: once another
// device opens, the song goes on from what was heard, not from where decoding
// had got to (a queue of buffers ahead of it, lost with the device).
TEST_F(DeviceLoss, TheSongGoesOnFromWhereItWasHeard) {
  plat::TManualClock clock;
  signal(SIGPIPE, SIG_IGN);  // the closed FIFO: the writer's write fails instead
  TListener listener(Folder() + "/fifo");
  ASSERT_TRUE(listener.Open());
  PointOutputAt(Folder() + "/fifo");
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  TChirpSong song = PlayChirpSong();
  ASSERT_TRUE(song.Sound);
  std::shared_ptr<TChannel>& music = song.Channel;

  constexpr size_t kWindow = 4410;  // a tenth of a second
  ASSERT_TRUE(listener.Hear(44100 * 3 / 2));
  const std::vector<float>& before = listener.Heard();
  const double heardTo = ChirpTimeAt(before, 44100, before.size() - kWindow, kWindow) + 0.1;
  ASSERT_GT(heardTo, 1.0) << "the song is heard on the first device";
  listener.Close();
  ASSERT_EQ(WaitForChange(), TAudioDeviceChange::Lost);

  const std::string heard = Folder() + "/resumed.wav";
  PointOutputAt(heard);
  clock.Advance(plat::kAudioRetryMs);
  plat::UpdateSoundStreams();
  ASSERT_EQ(plat::TakeAudioDeviceChange(), TAudioDeviceChange::Back);
  const std::vector<float> after = HeardInFile(heard, 0, 44100);
  const size_t start = FirstSound(after) + 441;  // after the start's click
  ASSERT_LT(start + kWindow, after.size()) << "the song is heard on the next device";
  const double resumedAt = ChirpTimeAt(after, 44100, start, kWindow) - 0.01;
  std::printf("heard to %.3f s, went on from %.3f s: a gap of %.3f s\n", heardTo, resumedAt, resumedAt - heardTo);
  // What the device mixed ahead of the listener (the pipe, the writer's
  // buffer, a mixing period) is lost unheard; a queue of buffers is not.
  EXPECT_GT(resumedAt - heardTo, -0.03);
  EXPECT_LT(resumedAt - heardTo, 0.1);
  music.reset();
}

// A device that keeps failing: every try opens it, and its first writes fail.
// For a minute of the clock the log gets one line, the loss, however many
// devices opened and failed meanwhile; once one holds (mixes for the log's
// steady time), one more line says so and counts the failed ones.
TEST_F(DeviceLoss, ADeviceThatKeepsFailingWritesOneLineForAMinute) {
  plat::TManualClock clock;
  PointOutputAt("/dev/full");
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  TChirpSong song = PlayChirpSong();
  ASSERT_TRUE(song.Sound);
  std::shared_ptr<TChannel>& music = song.Channel;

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

  // None of the devices that failed was heard: the song still stands at its
  // start, however many of them took a queue of its buffers with them.
  EXPECT_EQ(music->Playing(), 1) << "the failed devices used the song up";

  // A device that works opens at the next try and holds, while the song
  // keeps its mixer busy.
  const std::string held = Folder() + "/held.wav";
  PointOutputAt(held);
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
  const std::vector<float> heard = HeardInFile(held, 0, 44100);
  const size_t sound = FirstSound(heard) + 441;  // after the start's click
  ASSERT_LT(sound + 4410, heard.size()) << "the song is heard on the device that held";
  const double resumedAt = ChirpTimeAt(heard, 44100, sound, 4410) - 0.01;
  std::printf("after %d failed devices the song went on from %.3f s\n", failed, resumedAt);
  EXPECT_LT(resumedAt, 0.5);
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
