// The effect pool: round-robin channel search, volume balancing, and the
// whole effect path with and without a sound device.
#include <gtest/gtest.h>

#include "audio/audiohost.h"
#include "audio/audiostream.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "audio/soundbank.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/sound/timer.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;

namespace {

// A channel that records what the pool does to it.
class TFakeChannel : public TChannel {
 public:
  // Keeps just the latest value, which is the one the balancing test compares.
  void SetVolume(float v) override { volume = v; }
  int Playing() override { return playing; }
  void Cue(const std::shared_ptr<TSound>&) override { ++cued; }
  // Unpausing is what makes the fake count as playing; pausing leaves the flag as it was.
  void SetPaused(int p) override {
    if (!p) playing = 1;
  }
  // A negative start value tells a channel the pool did not touch from one set to silence.
  float volume = -1;
  int playing = 0;
  int cued = 0;
};

// The default is one second of mono at 44100, and sounds advance only as the loopback device
// renders, so started sounds stay busy while a test renders less than that.
std::shared_ptr<TGameSound> SineSound(int frames = 44100) {
  TWavSpec spec;
  spec.channels = 1;
  spec.samples = Sine16(frames, 1, 441.0, 8000.0);
  auto sound = std::make_shared<TGameSound>();
  sound->name = "SINE";
  sound->sound = plat::LoadSound(MakeWav(spec));
  return sound;
}

class ChannelPool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::OpenLoopbackAudio());
    AudioHost().SoundOn = 1;
    AudioHost().Volume = 100;
  }
  // The host settings outlive a single test, so values changed by a test are put back here as well
  // as in SetUp.
  void TearDown() override {
    AudioHost().SoundOn = 1;
    AudioHost().Volume = 100;
    plat::CloseAudio();
  }
};

TEST_F(ChannelPool, SixteenChannelsRoundRobin) {
  auto pool = TChannelArray::Create(16);
  pool->MaxVol = 16.0f;
  auto sound = SineSound();
  // A copy of the starting order, to compare against whatever the pool does to its own list.
  std::vector<std::shared_ptr<TGameChannel>> order(pool->Items.begin(), pool->Items.end());

  for (int i = 0; i < 16; ++i) {
    auto got = pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
    // The search begins after the current channel, at first the front one: sound 0 gets order[1],
    // and sound 15 wraps round to order[0].
    ASSERT_EQ(got, order[static_cast<size_t>((i + 1) % 16)]) << "sound " << i;
    EXPECT_EQ(got->Channel->Playing(), 1);
    EXPECT_FLOAT_EQ(sound->volume, 1.0f) << "at most sixteen sounds: no balancing";
  }
  EXPECT_EQ(pool->CountPlaying(), 16);
  auto current = pool->Current;
  EXPECT_EQ(pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f), nullptr) << "a seventeenth sound is not played";
  EXPECT_EQ(pool->Current, current);

  order[4]->Channel->Stop();
  // From order[0] the search passes the busy channels 1 to 3 and stops at 4, which becomes the
  // current one.
  EXPECT_EQ(pool->PlayGameSound(sound, nullptr, 0.5f, 0.0f), order[4]);
  EXPECT_FLOAT_EQ(order[4]->OriginalVolume, 0.5f);

  // Only the channel handed out last is free: the search does not look at it.
  order[4]->Channel->Stop();
  EXPECT_EQ(pool->GetChannel(), nullptr);
}

TEST_F(ChannelPool, SoundsPlayAtTheSettingVolume) {
  auto pool = TChannelArray::Create(16);
  pool->MaxVol = 16.0f;
  auto sound = SineSound();
  std::vector<float> full, half;
  auto a = pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  plat::RenderAudio(full, 4096);
  // Stopped first, so that the second recording holds the half-volume sound alone.
  a->Channel->Stop();
  AudioHost().Volume = 50;
  pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  plat::RenderAudio(half, 4096);
  // The first 512 frames are skipped to keep the start of the sound out of the measurement, and
  // the check keeps the ratio below from dividing by almost nothing.
  ASSERT_GT(Rms(full, 0, 512), 0.01);
  EXPECT_NEAR(Rms(half, 0, 512) / Rms(full, 0, 512), 0.5, 0.02);
}

TEST_F(ChannelPool, BalancingScalesEveryChannel) {
  auto pool = TChannelArray::Create(8);
  pool->MaxVol = 4.0f;
  AudioHost().Volume = 50;
  std::vector<std::shared_ptr<TFakeChannel>> fakes;
  for (auto& c : pool->Items) {
    fakes.push_back(std::make_shared<TFakeChannel>());
    // Swapping in fakes lets the test set which channels are busy and read back the exact volumes.
    c->Channel = fakes.back();
  }
  for (int i = 0; i < 5; ++i) fakes[static_cast<size_t>(i)]->playing = 1;
  auto sound = std::make_shared<TGameSound>();
  auto got = pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  ASSERT_EQ(got->Channel, fakes[5]);
  // Five busy channels and the new one make six against a MaxVol of 4, so each gets 4/6, about
  // 0.667. The setting of 50 halves that to about 0.333 at the channel, while the sound itself
  // keeps the unhalved value.
  EXPECT_NEAR(sound->volume, 4.0f / 6.0f, 1e-6);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(fakes[i]->volume, 4.0f / 6.0f * 0.5f, 1e-6);
  EXPECT_NEAR(fakes[5]->volume, 4.0f / 6.0f * 0.5f, 1e-6) << "the game object starts it at the balanced volume";
  EXPECT_EQ(fakes[5]->cued, 1);
}

TEST_F(ChannelPool, SoundSwitchedOffLeavesTheChannelFree) {
  auto pool = TChannelArray::Create(16);
  AudioHost().SoundOn = 0;
  auto sound = SineSound();
  auto got = pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  // A channel is still handed out with sound off, but nothing starts on it, so callers get a valid
  // pointer and the pool stays free.
  ASSERT_TRUE(got);
  EXPECT_EQ(got, *std::next(pool->Items.begin()));
  EXPECT_EQ(got->Channel->Playing(), 0);
  EXPECT_EQ(pool->CountPlaying(), 0);
}

TEST_F(ChannelPool, StopGameChannelReplacesAndKillEmpties) {
  auto pool = TChannelArray::Create(16);
  auto sound = SineSound();
  auto first = pool->Items.front();
  auto played = pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  pool->StopGameChannel(played);
  EXPECT_EQ(played->Channel->Playing(), 0);
  EXPECT_EQ(pool->Count(), 16);
  // The stopped channel's place is taken by a new one at the back, which becomes current; the next
  // search therefore wraps to the front.
  EXPECT_EQ(pool->Items.back(), pool->Current);
  EXPECT_EQ(pool->GetChannel(), first) << "the search goes on at the first channel";
  pool->StopGameChannel(played);  // no longer in the pool: it grows
  EXPECT_EQ(pool->Count(), 17);
  EXPECT_EQ(pool->ChannelByIndex(0), first);
  // With 17 channels in the pool, 18 is out of range and gives null.
  EXPECT_EQ(pool->ChannelByIndex(18), nullptr);

  pool->Kill();
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->PlayGameSound(sound, nullptr, 1.0f, 0.0f), nullptr);
  // Managing an emptied pool has to be harmless.
  pool->Manage();
}

// Plain TEST, not the fixture, because SetUp would open the loopback device; closing first drops a
// device left open earlier.
TEST(SilentGame, WholePathRunsWithoutADevice) {
  plat::CloseAudio();
  EXPECT_FALSE(plat::SetAudioDriver("OpenAL Generic Software"));
  EXPECT_EQ(plat::AudioDriver(), "None");
  plat::TManualClock clock;
  ambrix::audiostream_audiostream();

  TWavSpec spec;
  spec.samples = Sine16(4000, 2, 440, 3000);
  std::string path = WriteTemp("click.wav", MakeWav(spec));
  TSoundBank bank;
  // The bank takes the folder and the bare name apart, so the path is cut at its last slash. The
  // sound is loaded as "click" and found as "CLICK".
  bank.SetPath(path.substr(0, path.rfind('/')));
  bank.Load("click", 1.0f, 1.0f);
  auto pool = TChannelArray::Create(16);
  pool->MaxVol = 16;
  auto channel = pool->PlayGameSound(bank.Find("CLICK"), nullptr, 1.0f, 0.0f);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->Channel->Driver(), "None");

  auto stream = ambrix::CreateAudioStream(path, 0, 0);
  ASSERT_TRUE(stream);
  // Ten timer passes let the stream's refills run with no device behind them.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(10);
    plat::RunTimers();
  }
  stream->SetPaused(0);
  // Even after the resume the stream reports that it is not playing, and stopping it must still
  // work.
  EXPECT_EQ(stream->Playing(), 0);
  stream->Stop();
  pool->Kill();
}

}  // namespace
