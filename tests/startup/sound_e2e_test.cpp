// What the real game plays, heard where it ends up: the options screen's
// test clicks in the file OpenAL Soft's file writer mixes them into, and the
// music through a private PulseAudio server that the test kills under the
// running game and starts again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace fs = std::filesystem;

namespace {

// ---- The file writer's WAV ----

struct TMix {
  int Rate = 0;
  std::vector<float> Level;  // per frame, the loudest channel's magnitude (full scale 1)
};

uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Reads 16-bit or 32-bit float PCM (plain or extensible format). A file
// whose writer did not get to fill in the data size is read to its end.
TMix ReadMix(const std::string& b) {
  TMix mix;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return mix;
  int channels = 0, bits = 0, tag = 0;
  for (size_t pos = 12; pos + 8 <= b.size();) {
    const std::string id = b.substr(pos, 4);
    size_t size = U32(b, pos + 4);
    const size_t body = pos + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      tag = U16(b, body);
      channels = U16(b, body + 2);
      mix.Rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (tag == 0xFFFE && body + 26 <= b.size()) tag = U16(b, body + 24);  // the sub-format's first field
    } else if (id == "data") {
      if (size == 0 || size > b.size() - body) size = b.size() - body;
      const size_t bytes = static_cast<size_t>(bits / 8);
      if (channels <= 0 || bytes == 0) return mix;
      const size_t frame = bytes * static_cast<size_t>(channels);
      for (size_t f = body; f + frame <= body + size; f += frame) {
        float level = 0;
        for (int c = 0; c < channels; ++c) {
          const size_t at = f + static_cast<size_t>(c) * bytes;
          float v = 0;
          if (tag == 3 && bits == 32) {
            const uint32_t raw = U32(b, at);
            std::memcpy(&v, &raw, 4);
          } else if (tag == 1 && bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(U16(b, at))) / 32768.0f;
          }
          level = std::max(level, std::fabs(v));
        }
        mix.Level.push_back(level);
      }
      return mix;
    }
    pos = body + size + (size & 1);
  }
  return mix;
}

// A burst of sound: sound with no more than 60 ms of silence inside it.
struct TBurst {
  double StartMs = 0;  // from the start of the file
  float Peak = 0;
};

std::vector<TBurst> Bursts(const TMix& mix, float threshold) {
  std::vector<TBurst> bursts;
  if (mix.Rate <= 0) return bursts;
  const size_t gap = static_cast<size_t>(mix.Rate) * 60 / 1000;
  size_t lastLoud = 0;
  for (size_t i = 0; i < mix.Level.size(); ++i) {
    if (mix.Level[i] <= threshold) continue;
    if (bursts.empty() || i - lastLoud > gap) bursts.push_back({1000.0 * static_cast<double>(i) / mix.Rate, 0});
    bursts.back().Peak = std::max(bursts.back().Peak, mix.Level[i]);
    lastLoud = i;
  }
  return bursts;
}

// What the file writer writes, read through a FIFO in the order it comes.
// (In a plain file, the writer puts its header's sizes in place whenever the
// device pauses, and after a resume goes on writing from there, over the
// header: a device that rests between sounds leaves no readable file.)
class TMixReader {
 public:
  TMixReader() : path_(testsupport::MakeTempDir("sound-mix") + "/out.wav") {
    mkfifo(path_.c_str(), 0600);
    thread_ = std::thread([this] {
      const int fd = open(path_.c_str(), O_RDONLY);  // waits for the writer
      if (fd < 0) return;
      char chunk[65536];
      for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes_.append(chunk, static_cast<size_t>(n));
      close(fd);
    });
  }
  ~TMixReader() { Finish(); }
  TMixReader(const TMixReader&) = delete;
  TMixReader& operator=(const TMixReader&) = delete;

  const std::string& Path() const { return path_; }

  // Once the writer has closed the file (the game has ended): all it wrote.
  const std::string& Finish() {
    if (thread_.joinable()) {
      // A reader still waiting for a writer that never came is let go.
      const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      thread_.join();
    }
    return bytes_;
  }

 private:
  std::string path_;
  std::string bytes_;
  std::thread thread_;
};

// ---- A private PulseAudio server with a null sink "cap" ----

class TSoundServer {
 public:
  explicit TSoundServer(const std::string& dir) : dir_(dir) {
    fs::create_directories(dir_);
    chmod(dir_.c_str(), 0700);
    // No client of the test's starts a server of its own when this one is gone.
    std::ofstream(dir_ + "/client.conf") << "autospawn = no\n";
  }
  ~TSoundServer() { Kill(); }

  static bool Installed() { return std::system("command -v pulseaudio >/dev/null 2>&1") == 0; }

  // The environment every client of this server is given.
  std::vector<std::pair<std::string, std::string>> ClientEnv() const {
    return {{"PULSE_SERVER", "unix:" + dir_ + "/native"},
            {"PULSE_CLIENTCONFIG", dir_ + "/client.conf"},
            {"PULSE_RUNTIME_PATH", dir_},
            {"XDG_RUNTIME_DIR", dir_}};
  }
  // The same as a prefix of a shell command.
  std::string ShellEnv() const {
    std::string s;
    for (const auto& [name, value] : ClientEnv()) s += name + "='" + value + "' ";
    return s;
  }

  // Starts the server and waits until it answers; false when it does not
  // before the test's time is up or it ended.
  bool Start() {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string log = dir_ + "/server.log";
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      setenv("HOME", dir_.c_str(), 1);
      for (const auto& [name, value] : ClientEnv()) setenv(name.c_str(), value.c_str(), 1);
      const std::string socket = "module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/native";
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "-L", socket.c_str(), "-L", "module-null-sink sink_name=cap",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    while (TestTimeLeft()) {
      if (std::system((ShellEnv() + "pactl info >/dev/null 2>&1").c_str()) == 0) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      usleep(20000);
    }
    return false;
  }

  // Ends the server at once, as a crash of it would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Records the null sink until a quarter second of it is louder than the
  // threshold (true), or the test's time runs out. The loudest level heard
  // goes to peak.
  bool HearSound(float threshold, float& peak) {
    peak = 0;
    const std::string command = ShellEnv() + "exec parec -d cap.monitor --raw --format=s16le --rate=22050 --channels=1";
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t recorder = fork();
    if (recorder == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    bool heard = false;
    std::vector<int16_t> quarter(22050 / 4);
    while (!heard && TestTimeLeft()) {
      size_t got = 0;
      auto* bytes = reinterpret_cast<char*>(quarter.data());
      while (got < quarter.size() * 2) {
        const ssize_t n = read(fds[0], bytes + got, quarter.size() * 2 - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got < quarter.size() * 2) break;  // the recorder ended
      float loudest = 0;
      for (int16_t v : quarter) loudest = std::max(loudest, std::fabs(static_cast<float>(v) / 32768.0f));
      peak = std::max(peak, loudest);
      heard = loudest > threshold;
    }
    kill(recorder, SIGTERM);
    close(fds[0]);
    waitpid(recorder, nullptr, 0);
    return heard;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// The sound slider dragged for two seconds on the options screen: a click at
// the new volume as soon as it moves, then one every 250 ms or more, heard in
// the mixed output. Everything else the game plays is silent here (sound and
// music start at volume 0, and the music is off), so every burst in the file
// is a test click.
TEST(SoundE2E, DraggingTheSoundSliderClicksAtItsNewVolume) {
  REQUIRE_DISPLAY();
  TMixReader output;  // outlives the run: the game ends before the reading does
  TGameRun run("sound-slider");
  run.AddPlayer("Ace", true);
  run.SetDefault("SOUND VOLUME", "0");
  run.SetDefault("MUSIC", "0");
  run.SetDefault("MUSIC VOLUME", "0");
  std::ofstream(run.Dir + "alsoft.conf") << "[general]\ndrivers = wave\ndither = false\nfrequency = 44100\n"
                                         << "[wave]\nfile = " << output.Path() << "\n";
  run.Env.emplace_back("ALSOFT_DRIVERS", "wave");
  run.Env.emplace_back("ALSOFT_CONF", run.Dir + "alsoft.conf");
  run.Start();
  int mark = EnterScreen(run, "title", -1);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("title", "OPTIONS"));
  mark = EnterScreen(run, "options", mark);
  ASSERT_GE(mark, 0);

  // Held on the bar, then moved to and fro over its middle until two seconds
  // have passed and the game has made three test clicks.
  const int y = 194 + 4;
  run.MoveTo(346 + 80, y);
  mark = run.ReportLines() - 1;
  Capture("xdotool mousedown 1");
  mark = run.WaitReport({"mouse", "1", "down"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  const long start = NowMs();
  for (int step = 0; TestTimeLeft() && run.Running(); ++step) {
    if (NowMs() - start >= 2000 && run.FindReport({"test-click"}, mark) >= 0) {
      int clicks = 0;
      for (int at = run.FindReport({"test-click"}, mark); at >= 0; at = run.FindReport({"test-click"}, at)) ++clicks;
      if (clicks >= 3) break;
    }
    run.MoveTo(346 + 80 + (step % 20) * 6, y);
  }
  Capture("xdotool mouseup 1");
  ASSERT_GE(run.WaitReport({"mouse", "1", "up"}, mark), 0) << run.Log();
  std::vector<int> volumes;
  for (const auto& f : run.Report())
    if (f.size() == 2 && f[0] == "test-click") volumes.push_back(std::atoi(f[1].c_str()));
  ASSERT_GE(volumes.size(), 3u);
  for (int v : volumes) EXPECT_GE(v, 20) << "each click at the volume the bar was moved to";

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);

  const TMix mix = ReadMix(output.Finish());
  ASSERT_GT(mix.Rate, 0) << "no WAV written\n" << run.Log();
  const std::vector<TBurst> bursts = Bursts(mix, 1e-3f);
  std::string heard;
  for (const TBurst& b : bursts)
    heard += std::to_string(static_cast<int>(b.StartMs)) + " ms " + std::to_string(b.Peak) + ", ";
  std::string asked;
  for (int v : volumes) asked += std::to_string(v) + " ";
  // Every click heard, nothing else (the last may be cut short by the end of
  // the game), the first and the last at least 250 ms apart.
  ASSERT_GE(bursts.size(), 2u) << "heard: " << heard << "\nclicks at volumes: " << asked;
  EXPECT_LE(bursts.size(), volumes.size()) << "heard: " << heard << "\nclicks at volumes: " << asked;
  EXPECT_GE(bursts.size() + 1, volumes.size()) << "heard: " << heard << "\nclicks at volumes: " << asked;
  EXPECT_GE(bursts.back().StartMs - bursts.front().StartMs, 250.0) << heard;
  // Each at the volume the bar had just set: as loud for its volume as the first.
  const double first = bursts[0].Peak / volumes[0];
  for (size_t i = 1; i + 1 < bursts.size(); ++i)
    EXPECT_NEAR(bursts[i].Peak / volumes[i], first, first * 0.1)
        << "heard: " << heard << "\nclicks at volumes: " << asked;
}

// PulseAudio killed under the game while its music plays on the title: the
// loss is written to log.txt once, the music stands (no track is started
// while the server is away), and once the server is back the music is heard
// again, without a restart of the program, and the return is written once.
TEST(SoundE2E, ALostSoundServerIsLoggedOnceAndTheMusicComesBackWithIt) {
  REQUIRE_DISPLAY();
  if (!TSoundServer::Installed()) GTEST_SKIP() << "no pulseaudio";
  TGameRun run("sound-server");
  TSoundServer server(run.Dir + "pulse");
  ASSERT_TRUE(server.Start()) << ReadFile(run.Dir + "pulse/server.log");
  run.AddPlayer("Ace", true);
  run.Env.emplace_back("ALSOFT_DRIVERS", "pulse");
  for (const auto& e : server.ClientEnv()) run.Env.push_back(e);
  run.Start();
  const int title = EnterScreen(run, "title", -1);
  ASSERT_GE(title, 0);
  ASSERT_GE(run.WaitReport({"music"}, -1), 0) << run.Log();
  float peak = 0;
  ASSERT_TRUE(server.HearSound(0.01f, peak)) << "no music heard on the title, loudest " << peak;

  const int mark = run.ReportLines() - 1;
  server.Kill();
  // Two tries at least to open a device again go by without one, and no
  // track is started meanwhile.
  ASSERT_TRUE(run.NoReportFor({"music"}, 2 * 3000 + 1000, mark)) << "a track started while the server was away";
  const int lost = run.WaitReport({"sound-device", "lost"}, mark);
  ASSERT_GE(lost, 0) << run.Log();
  EXPECT_LT(run.FindReport({"sound-device"}, lost), 0);
  // The loss is reported, then written to the log.
  EXPECT_TRUE(run.WaitUntil("the loss in log.txt",
                            [&] { return CountOf(run.UserFile("log.txt"), "sound device went away") > 0; }));
  EXPECT_EQ(CountOf(run.UserFile("log.txt"), "sound device went away"), 1) << run.UserFile("log.txt");
  ASSERT_TRUE(run.Running());

  ASSERT_TRUE(server.Start()) << ReadFile(run.Dir + "pulse/server.log");
  ASSERT_GE(run.WaitReport({"sound-device", "back"}, lost), 0) << run.Log();
  EXPECT_TRUE(server.HearSound(0.01f, peak)) << "no music heard once the server was back, loudest " << peak;
  EXPECT_LT(run.FindReport({"music"}, mark), 0) << "the music started over instead of going on";
  // Once the device has played on for a while, its return is written, once.
  ASSERT_GE(run.WaitReport({"sound-device", "held"}, lost), 0) << run.Log();
  EXPECT_EQ(CountOf(run.UserFile("log.txt"), "sound device went away"), 1) << run.UserFile("log.txt");
  EXPECT_EQ(CountOf(run.UserFile("log.txt"), "sound is back"), 1) << run.UserFile("log.txt");

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}
