// Streamed music on the loopback device: refills come from the 120-per-second
// timer's ticks, which the tests deliver by moving a manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/audiostream.h"
#include "audio/ogg.h"
#include "audio/wavstream.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/sound/timer.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;
using namespace ambrix;

namespace {

constexpr int kBlock = 2048;  // frames in one 8192-byte buffer

class AudioStream : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::OpenLoopbackAudio(44100));
    audiostream_audiostream();
    ogg_ogg();
  }
  void TearDown() override { plat::CloseAudio(); }

  void Tick() {
    clock.Advance(9);
    plat::RunTimers();
  }
  // Renders frames, ticking after every 1024; appends to all.
  void Run(int frames, std::vector<float>& all) {
    std::vector<float> out;
    for (int done = 0; done < frames; done += 1024) {
      plat::RenderAudio(out, 1024);
      all.insert(all.end(), out.begin(), out.end());
      Tick();
    }
  }
  // Plays a stream until it stops by itself (at most limit frames); returns all output.
  std::vector<float> PlayOut(TAudioStream& stream, int limit) {
    std::vector<float> all;
    for (int done = 0; done < limit && !Stopped(stream); done += 1024) Run(1024, all);
    return all;
  }
  static bool Stopped(TAudioStream& stream) {
    auto* al = dynamic_cast<TOpenALAudioStream*>(&stream);
    return al && al->Stopped();
  }
  static std::string LevelWav(int frames, bool stereo8 = false) {
    TWavSpec spec;
    spec.samples = BlockLevels(frames, kBlock, [](int b) { return 500 * (b + 1); });
    if (stereo8) {
      spec.bits = 8;
      spec.samples.assign(static_cast<size_t>(frames) * 2, 250);
    }
    return WriteTemp("levels.wav", MakeWav(spec));
  }

  plat::TManualClock clock;
};

TEST_F(AudioStream, WavPlaysThroughToTheEndAndStopsByItself) {
  const int frames = 50000;
  auto stream = CreateAudioStream(LevelWav(frames), 0, 0);
  ASSERT_TRUE(stream);
  std::vector<float> out;
  plat::RenderAudio(out, 1024);
  EXPECT_EQ(LoudFrames(out), 0u) << "silent until the first tick";
  EXPECT_EQ(stream->Playing(), 0);
  Tick();
  EXPECT_EQ(stream->Playing(), 1);

  auto all = PlayOut(*stream, 200000);
  EXPECT_TRUE(Stopped(*stream));
  EXPECT_EQ(stream->Playing(), 0);
  EXPECT_FALSE(stream->Music) << "the stream let go of its source";
  size_t loud = LoudFrames(all);
  EXPECT_GE(loud, static_cast<size_t>(frames) - 64);
  EXPECT_LE(loud, static_cast<size_t>(frames) + 64);

  // The blocks came in order, each once: the level only ever rises.
  double unit = std::fabs(all[2 * 1000]) / 1.0;
  int last = 0;
  for (size_t f = 1000; f + kBlock < static_cast<size_t>(frames); f += kBlock) {
    int block = static_cast<int>(std::lround(std::fabs(all[2 * f]) / unit)) - 1;
    EXPECT_EQ(block, last) << "at frame " << f;
    last = block + 1;
  }
  stream->Stop();
  stream->Stop();
  stream->SetPaused(0);
  EXPECT_EQ(stream->Playing(), 0);
}

TEST_F(AudioStream, OggStreamsPlayToTheEndMonoToo) {
  for (int channels : {2, 1}) {
    SCOPED_TRACE(channels);
    std::string path = WriteTemp("song.ogg", MakeOgg(channels, 44100, 40000));
    auto stream = CreateAudioStream(path, 0, 0);
    ASSERT_TRUE(stream);
    Tick();
    auto all = PlayOut(*stream, 400000);
    EXPECT_TRUE(Stopped(*stream));
    // Every buffer is taken as 16-bit stereo: a mono file plays in half the frames.
    size_t expected = channels == 2 ? 40000 : 20000;
    EXPECT_NEAR(static_cast<double>(all.size() / 2), static_cast<double>(expected), 3 * 8192.0);
  }
}

TEST_F(AudioStream, SoundShorterThanTheQueuePlaysOnce) {
  auto stream = CreateAudioStream(LevelWav(3000), 0, 0);
  ASSERT_TRUE(stream);
  Tick();
  auto all = PlayOut(*stream, 100000);
  EXPECT_TRUE(Stopped(*stream));
  size_t loud = LoudFrames(all);
  EXPECT_GE(loud, 3000u - 64);
  EXPECT_LE(loud, 3000u + 64);
}

TEST_F(AudioStream, EightBitMonoIsHandedOverAsSixteenBitStereo) {
  // 8-bit data is not converted: 4000 bytes make 1000 frames of 16-bit stereo.
  TWavSpec spec;
  spec.channels = 1;
  spec.bits = 8;
  spec.rate = 11025;
  spec.samples.assign(4000, 0x40);
  auto stream = CreateAudioStream(WriteTemp("mono8.wav", MakeWav(spec)), 0, 0);
  ASSERT_TRUE(stream);
  Tick();
  auto all = PlayOut(*stream, 100000);
  size_t loud = LoudFrames(all);
  EXPECT_GE(loud, 1000u - 64);
  EXPECT_LE(loud, 1000u + 64);
}

TEST_F(AudioStream, ResumeContinuesFromTheBuffersRefilledAfterThePause) {
  auto stream = CreateAudioStream(LevelWav(40 * kBlock), 0, 0);
  ASSERT_TRUE(stream);
  Tick();  // starts the source
  std::vector<float> out;
  plat::RenderAudio(out, 3 * kBlock);  // blocks 0 to 2 played
  double unit = std::fabs(out[2 * 1000]);
  ASSERT_GT(unit, 0.001);
  EXPECT_NEAR(std::fabs(out[2 * (2 * kBlock + 1000)]) / unit, 3.0, 0.01);
  Tick();  // blocks 16 to 18 queued in their place

  stream->SetPaused(1);
  stream->SetPaused(1);
  EXPECT_EQ(stream->Playing(), 0);
  plat::RenderAudio(out, 1024);
  EXPECT_EQ(LoudFrames(out), 0u);
  Tick();  // the stopped queue counts as played: refilled with blocks 19 to 34
  Tick();  // later passes change nothing until the resume
  Tick();
  stream->SetPaused(0);
  EXPECT_EQ(stream->Playing(), 1);
  plat::RenderAudio(out, kBlock);
  EXPECT_NEAR(std::fabs(out[2 * 1000]) / unit, 20.0, 0.05) << "block 19, not block 3";
  stream->SetPaused(0);
  EXPECT_EQ(stream->Playing(), 1);
}

TEST_F(AudioStream, LoopingSourceNeverEnds) {
  auto stream = CreateAudioStream(LevelWav(3000), 1, 0);
  ASSERT_TRUE(stream);
  Tick();
  std::vector<float> all;
  Run(200000, all);
  EXPECT_EQ(stream->Playing(), 1);
  // Each pass of the 3000 frames ends inside a buffer, whose rest is silence.
  EXPECT_NEAR(static_cast<double>(LoudFrames(all)), 200704 * 3000.0 / 4096.0, 2048.0);
}

TEST_F(AudioStream, BuiltPausedWaitsForResumeAndKeepsAHandedOverSource) {
  std::shared_ptr<TStream> file(plat::ReadFile(LevelWav(40 * kBlock)));
  auto music = LoadMusic(file);
  ASSERT_TRUE(music);
  auto stream = CreateAudioStream(music, 0, 1);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->KeepMusic, 1);
  std::vector<float> all;
  Run(8192, all);
  EXPECT_EQ(LoudFrames(all), 0u);
  stream->SetPaused(0);
  auto rest = PlayOut(*stream, 200000);
  EXPECT_NEAR(rest[2 * 1000], 500.0 / 32768.0, 1e-4) << "the sound starts at its beginning";
  EXPECT_GT(LoudFrames(rest), 40u * kBlock - 64);
  EXPECT_TRUE(Stopped(*stream));
  EXPECT_EQ(music->PlayStatus, 0) << "the caller's source is left to the caller";
}

TEST_F(AudioStream, VolumeReachesTheStream) {
  auto stream = CreateAudioStream(LevelWav(20000), 0, 0);
  stream->SetVolume(0.25f);
  stream->SetRate(1.0f);
  stream->SetPan(2.0f);
  stream->SetDepth(3.0f);
  Tick();
  std::vector<float> quiet;
  plat::RenderAudio(quiet, 1024);
  stream->Stop();
  auto loud = CreateAudioStream(LevelWav(20000), 0, 0);
  Tick();
  std::vector<float> full;
  plat::RenderAudio(full, 1024);
  EXPECT_NEAR(std::fabs(quiet[1000]) / std::fabs(full[1000]), 0.25, 0.01);
}

}  // namespace
