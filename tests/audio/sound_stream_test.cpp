// Streamed sounds on the loopback device: an Ogg Vorbis file checked at load
// and decoded a few buffers ahead while a channel plays it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/audio_device/chirp_song.h"

using namespace audiotest;

namespace {

class SoundStream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::OpenLoopbackAudio(44100)); }
  void TearDown() override { plat::CloseAudio(); }

  // Renders frames in steps of 4096, topping up streams after each step.
  static std::vector<float> Play(int frames, bool update = true) {
    std::vector<float> all, out;
    for (int done = 0; done < frames; done += 4096) {
      plat::RenderAudio(out, std::min(4096, frames - done));
      all.insert(all.end(), out.begin(), out.end());
      if (update) plat::UpdateSoundStreams();
    }
    return all;
  }
};

// Longer than the ring of buffers, so that it must be refilled while it plays.
constexpr int kLongFrames = 150000;

TEST_F(SoundStream, PlaysTheSameSoundAsTheWholeDecodeAndEnds) {
  const std::string path = WriteTemp("long.ogg", MakeOgg(2, 44100, kLongFrames));
  auto streamed = plat::LoadSound(path, SOUND_STREAM);
  ASSERT_TRUE(streamed);
  EXPECT_EQ(streamed->StreamPath(), path);
  EXPECT_EQ(streamed->Buffer(), 0u) << "nothing is decoded at load";
  EXPECT_EQ(streamed->Channels(), 2);
  EXPECT_EQ(streamed->Rate(), 44100);
  EXPECT_EQ(streamed->Frames(), kLongFrames);

  auto whole = plat::LoadSound(path);
  ASSERT_TRUE(whole);
  auto reference = plat::AllocChannel();
  reference->Cue(whole);
  reference->SetPaused(0);
  const std::vector<float> expected = Play(kLongFrames + 8192);
  EXPECT_EQ(reference->Playing(), 0);

  auto channel = plat::AllocChannel();
  channel->Cue(streamed);
  std::vector<float> out;
  plat::RenderAudio(out, 1024);
  EXPECT_EQ(channel->Playing(), 0) << "a cued stream waits for its resume";
  EXPECT_LT(LoudFrames(out), 1u);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  const std::vector<float> got = Play(kLongFrames + 8192);
  EXPECT_EQ(channel->Playing(), 0) << "the stream ends with its sound";
  ASSERT_EQ(got.size(), expected.size());
  size_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (std::abs(got[i] - expected[i]) > 1e-4f) ++differing;
  EXPECT_EQ(differing, 0u) << "the streamed sound is the decoded one, with no gap at a buffer seam";
  EXPECT_GT(LoudFrames(got), static_cast<size_t>(kLongFrames * 9 / 10));
}

TEST_F(SoundStream, PauseResumeStopAndARunDryWhileBusy) {
  auto sound = plat::LoadSound(WriteTemp("pause.ogg", MakeOgg(1, 22050, kLongFrames)), SOUND_STREAM);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Channels(), 1);
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  Play(8192);
  channel->SetPaused(1);
  EXPECT_EQ(channel->Playing(), 0);
  EXPECT_EQ(LoudFrames(Play(8192)), 0u) << "a paused stream is silent";
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  EXPECT_GT(LoudFrames(Play(4096)), 3000u);

  // No updates for longer than the buffers last: the stream runs dry, yet it
  // still counts as playing and goes on once it is topped up again.
  const std::vector<float> dry = Play(200000, false);
  EXPECT_LT(LoudFrames(dry, 1e-3f), 200000u);
  EXPECT_EQ(channel->Playing(), 1);
  plat::UpdateSoundStreams();
  EXPECT_GT(LoudFrames(Play(8192)), 7000u);

  channel->Stop();
  EXPECT_EQ(channel->Playing(), 0);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 0) << "a stopped stream is not resumed";
  EXPECT_EQ(LoudFrames(Play(8192)), 0u);
}

TEST_F(SoundStream, ALoopingStreamStartsAgainAtItsEnd) {
  auto sound = plat::LoadSound(WriteTemp("loop.ogg", MakeOgg(2, 44100, 5000)), SOUND_STREAM | SOUND_LOOP);
  ASSERT_TRUE(sound);
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  const std::vector<float> out = Play(100000);
  EXPECT_EQ(channel->Playing(), 1);
  EXPECT_GT(LoudFrames(out), 90000u) << "twenty times round a short sound";
}

// The left channel of interleaved stereo.
std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left(stereo.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

// A song turned down to nothing stands where it was, paused or resumed
// meanwhile, and goes on from there once turned up; one started at nothing
// (a fade from silence) waits at its start.
TEST_F(SoundStream, AStreamAtVolumeZeroStandsStillUntilTurnedUp) {
  constexpr size_t kWindow = 4410;
  TChirpSong song = PlayChirpSong();
  ASSERT_TRUE(song.Sound);
  TChannel& music = *song.Channel;
  const std::vector<float> first = Left(Play(44100));
  const double heardTo = ChirpTimeAt(first, 44100, first.size() - kWindow, kWindow) + 0.1;
  ASSERT_NEAR(heardTo, 1.0, 0.05);

  music.SetVolume(0.0f);
  EXPECT_EQ(LoudFrames(Play(3 * 44100)), 0u);
  EXPECT_EQ(music.Playing(), 1) << "a held song has not ended: nothing moves on to the next";
  music.SetPaused(1);
  music.SetPaused(0);
  EXPECT_EQ(LoudFrames(Play(8192)), 0u) << "resumed, it is still held";
  music.SetVolume(0.5f);
  const std::vector<float> after = Left(Play(44100));
  const double wentOnAt = ChirpTimeAt(after, 44100, 0, kWindow);
  EXPECT_NEAR(wentOnAt, heardTo, 0.06) << "three seconds and more at volume 0 went by unplayed";
  EXPECT_GT(LoudFrames(Play(8192)), 8000u);

  auto fadeIn = plat::AllocChannel();
  fadeIn->Cue(song.Sound);
  fadeIn->SetVolume(0.0f);
  fadeIn->SetPaused(0);
  music.Stop();
  EXPECT_EQ(LoudFrames(Play(44100)), 0u);
  EXPECT_EQ(fadeIn->Playing(), 1);
  fadeIn->SetVolume(1.0f);
  EXPECT_NEAR(ChirpTimeAt(Left(Play(8192)), 44100, 0, kWindow), 0.05, 0.06) << "from its start";
}

// A song held while the decoder has already reached its end (its last
// buffers queued, unheard) has not ended: the playlist would move on and the
// tail would never be heard. It still counts as playing while it is held, a
// pause and resume, and the device's rest included, and once turned up it is
// heard from where it stood to its end, and only then ends.
TEST_F(SoundStream, AHeldSongCountsAsPlayingUntilItsLastBuffersAreHeard) {
  constexpr size_t kWindow = 4410;
  plat::TManualClock clock;
  // 1.2 s: three whole buffers and part of a fourth, all decoded at the cue.
  auto sound = plat::LoadSound(WriteTemp("short.ogg", MakeChirpOgg(2, 44100, 1.2)), SOUND_STREAM);
  ASSERT_TRUE(sound);
  auto music = plat::AllocChannel();
  music->Cue(sound);
  music->SetPaused(0);
  const std::vector<float> first = Left(Play(16384));
  const double heardTo = ChirpTimeAt(first, 44100, first.size() - kWindow, kWindow) + 0.1;
  ASSERT_NEAR(heardTo, 0.37, 0.05);

  music->SetVolume(0.0f);
  for (int step = 0; step < 30; ++step) {  // three seconds, the device resting after one
    clock.Advance(100);
    EXPECT_EQ(LoudFrames(Play(4410)), 0u);
    ASSERT_EQ(music->Playing(), 1) << "after " << (step + 1) * 100 << " ms held";
  }
  music->SetPaused(1);
  music->SetPaused(0);
  EXPECT_EQ(music->Playing(), 1) << "a held tail survives a pause";

  music->SetVolume(0.5f);
  EXPECT_EQ(music->Playing(), 1);
  const std::vector<float> tail = Play(44100);
  EXPECT_NEAR(ChirpTimeAt(Left(tail), 44100, 0, kWindow), heardTo, 0.06) << "it goes on where it stood";
  EXPECT_NEAR(static_cast<double>(LoudFrames(tail)), (1.2 - heardTo) * 44100, 2205) << "the whole tail is heard";
  EXPECT_EQ(music->Playing(), 0) << "heard to its end, it has ended";
}

TEST_F(SoundStream, FilesThatCannotStreamAreRefusedAtLoad) {
  EXPECT_FALSE(plat::LoadSound(std::string("/nonexistent/music.ogg"), SOUND_STREAM));
  EXPECT_FALSE(plat::LoadSound(WriteTemp("bad.ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0}), SOUND_STREAM));
  // A WAV file asked to stream loads whole.
  TWavSpec spec;
  spec.samples = Sine16(1000, 2, 440, 1000);
  auto wav = plat::LoadSound(WriteTemp("short.wav", MakeWav(spec)), SOUND_STREAM);
  ASSERT_TRUE(wav);
  EXPECT_TRUE(wav->StreamPath().empty());
  EXPECT_NE(wav->Buffer(), 0u);

  // A file gone since the load leaves a silent channel.
  const std::string path = WriteTemp("gone.ogg", MakeOgg(2, 44100, 5000));
  auto gone = plat::LoadSound(path, SOUND_STREAM);
  ASSERT_TRUE(gone);
  std::filesystem::remove(path);
  auto channel = plat::AllocChannel();
  channel->Cue(gone);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 0);
  EXPECT_EQ(LoudFrames(Play(4096)), 0u);
}

TEST_F(SoundStream, ChannelsOfAClosedDeviceLetGoOfTheirStream) {
  auto sound = plat::LoadSound(WriteTemp("close.ogg", MakeOgg(2, 44100, kLongFrames)), SOUND_STREAM);
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  Play(4096);
  plat::CloseAudio();
  EXPECT_EQ(channel->Playing(), 0);
  plat::UpdateSoundStreams();
  channel->Stop();
  channel.reset();
}

}  // namespace
