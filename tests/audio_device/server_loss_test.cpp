// A sound server that ends under a playing song and starts again, for real:
// a private PulseAudio server with a null sink, recorded from the sink's
// monitor. Where the song went on, against where it was cut, is measured
// from the song itself: its pitch says the time into it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/audio_device/chirp_song.h"
#include "tests/support/test_display.h"

namespace fs = std::filesystem;
using namespace audiotest;
using plat::TAudioDeviceChange;

namespace {

constexpr int kRecordRate = 22050;

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The private server; its clients (this process, its recorders) reach it
// through the environment set here, before the sound library first looks.
class TServer {
 public:
  TServer() : dir_(testsupport::MakeTempDir("sound-server")) {
    chmod(dir_.c_str(), 0700);
    std::ofstream(dir_ + "/client.conf") << "autospawn = no\n";
    setenv("PULSE_SERVER", ("unix:" + dir_ + "/native").c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", (dir_ + "/client.conf").c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", dir_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "pulse", 1);
  }
  ~TServer() { Kill(); }
  TServer(const TServer&) = delete;
  TServer& operator=(const TServer&) = delete;

  // Starts the server and waits until it answers with its sink the default.
  bool Start() {
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open((dir_ + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      setenv("HOME", dir_.c_str(), 1);
      const std::string socket = "module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/native";
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "-L", socket.c_str(), "-L", "module-null-sink sink_name=cap",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
      if (std::system("pactl set-default-sink cap >/dev/null 2>&1") == 0) return true;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return false;
  }

  // Ends the server at once, as a crash of it would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

// What the sink plays, recorded from its monitor (mono, kRecordRate) until
// the server ends or the recorder is stopped.
class TRecorder {
 public:
  TRecorder() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execlp("parec", "parec", "-d", "cap.monitor", "--raw", "--format=s16le", "--rate=22050", "--channels=1",
             "--latency-msec=10", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    thread_ = std::thread([this, fd = fds[0]] {
      int16_t chunk[1024];
      for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) {
        std::lock_guard lock(mutex_);
        for (ssize_t i = 0; i < n / 2; ++i) samples_.push_back(static_cast<float>(chunk[i]) / 32768.0f);
      }
      close(fd);
    });
  }
  ~TRecorder() { Stop(); }
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // Whether the server has begun to send what the sink plays (silence too):
  // from then on nothing played is missed at the recording's start.
  bool Listening() {
    std::lock_guard lock(mutex_);
    return !samples_.empty();
  }
  // Seconds recorded from the first sound on; 0 before any.
  double HeardSeconds() {
    std::lock_guard lock(mutex_);
    const auto first = std::find_if(samples_.begin(), samples_.end(), [](float v) { return std::fabs(v) > 0.01f; });
    return static_cast<double>(samples_.end() - first) / kRecordRate;
  }
  // Ends the recording (if the server has not ended it) and gives it whole.
  std::vector<float> Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (thread_.joinable()) thread_.join();
    return samples_;
  }

 private:
  pid_t pid_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<float> samples_;
};

// Keeps the streams topped up until the condition holds; false when it did
// not within a minute.
template <class Condition>
bool UpdateUntil(Condition done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    plat::UpdateSoundStreams();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The server killed with two seconds of the song heard and started again:
// once the game's next try opens a device on it, the song goes on from the
// moment it was cut, give or take what the server held unplayed.
TEST(SoundServerLoss, TheSongGoesOnFromWhereTheServerCutIt) {
  if (!Installed("pulseaudio") || !Installed("parec")) GTEST_SKIP() << "no pulseaudio";
  TServer server;
  ASSERT_TRUE(server.Start());
  plat::TManualClock clock;
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  TChirpSong song = PlayChirpSong();
  ASSERT_TRUE(song.Sound);
  std::shared_ptr<TChannel>& music = song.Channel;

  auto before = std::make_unique<TRecorder>();
  ASSERT_TRUE(UpdateUntil([&] { return before->HeardSeconds() >= 2.0; })) << "the song is not heard";
  server.Kill();
  const std::vector<float> cut = before->Stop();
  TAudioDeviceChange change = TAudioDeviceChange::None;
  ASSERT_TRUE(UpdateUntil([&] { return (change = plat::TakeAudioDeviceChange()) != TAudioDeviceChange::None; }));
  ASSERT_EQ(change, TAudioDeviceChange::Lost);

  ASSERT_TRUE(server.Start());
  // The recorder is let start on a busy machine before the game may open a
  // device: else the song goes on unrecorded, and the first of it recorded
  // is later than where it went on.
  TRecorder after;
  ASSERT_TRUE(UpdateUntil([&] { return after.Listening(); })) << "the recorder does not start";
  clock.Advance(plat::kAudioRetryMs);
  ASSERT_TRUE(UpdateUntil([&] { return (change = plat::TakeAudioDeviceChange()) != TAudioDeviceChange::None; }));
  ASSERT_EQ(change, TAudioDeviceChange::Back);
  ASSERT_TRUE(UpdateUntil([&] { return after.HeardSeconds() >= 0.5; })) << "the song is not heard again";
  const std::vector<float> resumed = after.Stop();

  constexpr size_t kWindow = kRecordRate / 10;
  size_t last = cut.size();
  while (last > 0 && std::fabs(cut[last - 1]) <= 0.01f) --last;
  ASSERT_GT(last, kWindow);
  const double cutAt = ChirpTimeAt(cut, kRecordRate, last - kWindow, kWindow) + 0.1;
  const size_t first = static_cast<size_t>(
      std::find_if(resumed.begin(), resumed.end(), [](float v) { return std::fabs(v) > 0.01f; }) - resumed.begin());
  // The first moments can hold the click of the start: measured after them.
  const double resumedAt = ChirpTimeAt(resumed, kRecordRate, first + kRecordRate / 50, kWindow) - 0.02;
  std::printf("cut at %.3f s, went on from %.3f s: a gap of %.3f s\n", cutAt, resumedAt, resumedAt - cutAt);
  EXPECT_GT(cutAt, 1.5);
  EXPECT_LT(std::fabs(resumedAt - cutAt), 0.25);
  music.reset();
  plat::CloseAudio();
}

}  // namespace
