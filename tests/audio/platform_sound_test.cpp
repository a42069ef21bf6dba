// The audio layer on the loopback device: the mixer only moves when a test renders.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;

namespace {

class AudioLoopback : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs without its
  // device.
  void SetUp() override { ASSERT_TRUE(plat::OpenLoopbackAudio(44100)); }
  void TearDown() override { plat::CloseAudio(); }
  // One second of 441 Hz, exactly 100 frames to a wave at 44100. That is far longer than the 4096
  // frames a test renders, so the sound does not end midway.
  static std::shared_ptr<TSound> MonoSine() {
    TWavSpec spec;
    spec.channels = 1;
    spec.samples = Sine16(44100, 1, 441.0, 8000.0);
    return plat::LoadSound(MakeWav(spec));
  }
  // Plays the sound cued at the volume and pan, returns 4096 mixed frames.
  static std::vector<float> PlayAndRender(const std::shared_ptr<TSound>& sound, float volume, float pan) {
    auto channel = plat::AllocChannel();
    channel->Cue(sound);
    // Volume and pan are set while the sound still waits, so the first frames mixed after the
    // resume already have their final levels.
    channel->SetVolume(volume);
    channel->SetPan(pan);
    std::vector<float> out;
    plat::RenderAudio(out, 1024);
    EXPECT_EQ(channel->Playing(), 0) << "a cued sound waits for its resume";
    EXPECT_LT(LoudFrames(out), 1u);
    channel->SetPaused(0);
    EXPECT_EQ(channel->Playing(), 1);
    plat::RenderAudio(out, 4096);
    // All channels go into one mix, so a sound left running would leak into the next call's
    // frames.
    channel->Stop();
    return out;
  }
};

TEST_F(AudioLoopback, CuedSoundPlaysAtItsVolumeAndPan) {
  auto sound = MonoSine();
  ASSERT_TRUE(sound);
  EXPECT_EQ(plat::AudioDriver(), "OpenAL");

  auto full = PlayAndRender(sound, 1.0f, 0.0f);
  auto half = PlayAndRender(sound, 0.5f, 0.0f);
  double fullL = Rms(full, 0, 512), fullR = Rms(full, 1, 512);
  // Guards the division below: a silent mix would make the ratio meaningless.
  ASSERT_GT(fullL, 0.01);
  EXPECT_NEAR(fullL, fullR, fullL * 0.05) << "centre pan is even";
  EXPECT_NEAR(Rms(half, 0, 512) / fullL, 0.5, 0.02);

  auto left = PlayAndRender(sound, 1.0f, -1.0f);
  auto right = PlayAndRender(sound, 1.0f, 1.0f);
  // Asks for four times the level on the near side, not for silence on the far one, so some spill
  // is allowed.
  EXPECT_GT(Rms(left, 0, 512), 4 * Rms(left, 1, 512));
  EXPECT_GT(Rms(right, 1, 512), 4 * Rms(right, 0, 512));

  TWavSpec stereo;
  stereo.samples = Sine16(44100, 2, 441.0, 8000.0);
  // OpenAL by default does not place buffers of more than one channel, so the mono result above
  // says nothing about panning this one.
  auto wide = plat::LoadSound(MakeWav(stereo));
  auto centre = PlayAndRender(wide, 1.0f, 0.0f);
  EXPECT_NEAR(Rms(centre, 0, 512), Rms(centre, 1, 512), Rms(centre, 0, 512) * 0.05);
  auto stereoLeft = PlayAndRender(wide, 1.0f, -1.0f);
  auto stereoRight = PlayAndRender(wide, 1.0f, 1.0f);
  EXPECT_GT(Rms(stereoLeft, 0, 512), 4 * Rms(stereoLeft, 1, 512)) << "stereo sounds pan too";
  EXPECT_GT(Rms(stereoRight, 1, 512), 4 * Rms(stereoRight, 0, 512));
}

TEST_F(AudioLoopback, StopPauseAndPlayingQuery) {
  auto sound = MonoSine();
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  std::vector<float> out;
  plat::RenderAudio(out, 256);
  EXPECT_EQ(channel->Playing(), 1);
  channel->SetPaused(1);
  // Playing is 0 for a paused channel just as for a stopped one; only a resume shows the
  // difference.
  EXPECT_EQ(channel->Playing(), 0);
  plat::RenderAudio(out, 2048);
  EXPECT_LT(Rms(out, 0, 512), 1e-4) << "a paused channel is silent";
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  channel->Stop();
  EXPECT_EQ(channel->Playing(), 0);
  // The same call that resumed the paused sound above does nothing after Stop.
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 0) << "a stopped sound is not resumed";
}

TEST_F(AudioLoopback, ShortSoundEndsByItself) {
  TWavSpec spec;
  spec.channels = 2;
  spec.bits = 8;
  spec.rate = 22050;
  // Interleaved, so 2 * 1000 values are 1000 frames. 8-bit WAV samples are unsigned with silence
  // at 128, so 200 is a constant offset.
  spec.samples.assign(2 * 1000, 200);
  auto sound = plat::LoadSound(MakeWav(spec));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Frames(), 1000);
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  std::vector<float> out;
  // 1000 frames at 22050 last as long as 2000 at the device's 44100, so 4410 goes well past the
  // end.
  plat::RenderAudio(out, 4410);
  EXPECT_EQ(channel->Playing(), 0);
}

TEST(AudioDriver, OtherNamesGiveASilentLayer) {
  // The longer name that starts with "OpenAL" must fail as well: a matching beginning is not
  // enough.
  for (const char* name : {"FreeAudio", "DirectSound", "OpenAL Generic Software", ""}) {
    EXPECT_FALSE(plat::SetAudioDriver(name)) << name;
    EXPECT_EQ(plat::AudioDriver(), "None");
  }
  // A channel is handed out even without a device, so callers can cue and resume as usual and
  // simply hear nothing.
  auto channel = plat::AllocChannel();
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->Driver(), "None");
  TWavSpec spec;
  spec.samples = Sine16(100, 2, 440, 1000);
  auto sound = plat::LoadSound(MakeWav(spec));
  ASSERT_TRUE(sound) << "sounds load without a device and play silently";
  // 0 means that the device holds no copy of the samples.
  EXPECT_EQ(sound->Buffer(), 0u);
  channel->Cue(sound);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 0);
}

// Start-up asks for OpenAL twice; the device opened first stays, and what was
// made on it goes on.
TEST(AudioDriver, OpenALAskedForAgainKeepsItsDevice) {
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  TWavSpec spec;
  spec.samples = Sine16(44100, 2, 440, 1000);
  auto sound = plat::LoadSound(MakeWav(spec));
  ASSERT_TRUE(sound);
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  // Opening the device afresh would lose the buffer and the playing channel; the checks below show
  // both still live.
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  EXPECT_EQ(plat::AudioDriver(), "OpenAL");
  EXPECT_NE(sound->Buffer(), 0u);
  EXPECT_EQ(channel->Playing(), 1);
  // Another name still closes it.
  EXPECT_FALSE(plat::SetAudioDriver("FreeAudio"));
  // The sound object outlives the device, but gives up its buffer number, which would mean nothing
  // on a later device.
  EXPECT_EQ(sound->Buffer(), 0u);
  EXPECT_EQ(channel->Playing(), 0);
}

TEST(AudioDriver, OpenALOpensTheConfiguredDevice) {
  // The test entry points OpenAL at its "No Output" device.
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  EXPECT_EQ(plat::AudioDriver(), "OpenAL");
  // The device's context takes the game's attributes: a sound plays on it.
  TWavSpec spec;
  spec.samples = Sine16(44100, 2, 440, 1000);
  auto sound = plat::LoadSound(MakeWav(spec));
  ASSERT_TRUE(sound);
  EXPECT_NE(sound->Buffer(), 0u);
  auto channel = plat::AllocChannel();
  EXPECT_EQ(channel->Driver(), "OpenAL");
  channel->Cue(sound);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  // The channel goes while its device is open; the opposite order has its own test,
  // ChannelsOfAClosedDeviceGoQuiet.
  channel.reset();
  plat::CloseAudio();
  EXPECT_EQ(plat::AudioDriver(), "None");
}

// Passes of the program's event drain, ms apart on the clock.
void Passes(plat::TManualClock& clock, int count, int ms) {
  for (int i = 0; i < count; ++i) {
    plat::UpdateSoundStreams();
    clock.Advance(ms);
  }
  plat::UpdateSoundStreams();
}

// Nothing playing (music paused counts): a second later the device stops
// mixing. The next sound wakes it and plays through to its end.
TEST(AudioDriver, ASilentDeviceRestsUntilTheNextSound) {
  plat::TManualClock clock;
  // Asking for OpenAL again keeps an open device, so it is closed first to start without another
  // test's state.
  plat::CloseAudio();
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  TWavSpec loopSpec;
  // Only a tenth of a second, but looped, so the song cannot end by itself during the test.
  loopSpec.samples = Sine16(4410, 2, 440, 1000);
  auto song = plat::LoadSound(MakeWav(loopSpec), SOUND_LOOP);
  TWavSpec clickSpec;
  clickSpec.samples = Sine16(2205, 2, 440, 1000);  // 50 ms
  auto click = plat::LoadSound(MakeWav(clickSpec));
  ASSERT_TRUE(song && click);
  auto music = plat::AllocChannel();
  auto effect = plat::AllocChannel();
  auto passes = [&](int count, int ms) { Passes(clock, count, ms); };

  music->Cue(song);
  music->SetPaused(0);
  passes(5, 1000);
  EXPECT_FALSE(plat::AudioResting()) << "a playing sound keeps the mixer going";

  music->SetPaused(1);
  // The silence is first seen by the update at 0 ms. At 999 ms the device still runs; the next
  // call's 1 ms makes up the full second.
  passes(1, 999);
  EXPECT_FALSE(plat::AudioResting()) << "less than a second of silence";
  passes(1, 1);
  EXPECT_TRUE(plat::AudioResting());

  effect->Cue(click);
  passes(1, 100);
  EXPECT_TRUE(plat::AudioResting()) << "a cued sound waits for its start";
  effect->SetPaused(0);
  // No update lies between the resume and this check, so SetPaused itself has to wake the device.
  EXPECT_FALSE(plat::AudioResting());
  EXPECT_EQ(effect->Playing(), 1);
  // The mixer runs in real time: a device left asleep would never end it.
  while (effect->Playing()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  // The silence is counted afresh after the click: these passes give it two seconds, and the first
  // song is still paused.
  passes(2, 1000);
  EXPECT_TRUE(plat::AudioResting());
  music->SetPaused(0);
  EXPECT_FALSE(plat::AudioResting()) << "the paused song goes on";
  EXPECT_EQ(music->Playing(), 1);
  music.reset();
  effect.reset();
  plat::CloseAudio();
  // A closed device is not a resting one.
  EXPECT_FALSE(plat::AudioResting());
}

// A streamed song turned down to nothing costs what no song costs: the
// device rests a second later, as with the music off, until it is turned up.
TEST(AudioDriver, ASongAtVolumeZeroLetsTheDeviceRest) {
  plat::TManualClock clock;
  plat::CloseAudio();
  ASSERT_TRUE(plat::SetAudioDriver("OpenAL"));
  // One second of song on a loop, so the stream has no end to reach.
  auto song = plat::LoadSound(WriteTemp("song.ogg", MakeOgg(2, 44100, 44100)), SOUND_STREAM | SOUND_LOOP);
  ASSERT_TRUE(song);
  auto music = plat::AllocChannel();
  music->Cue(song);
  music->SetPaused(0);
  Passes(clock, 3, 1000);
  EXPECT_FALSE(plat::AudioResting());
  music->SetVolume(0.0f);
  Passes(clock, 1, 999);
  EXPECT_FALSE(plat::AudioResting()) << "less than a second of silence";
  Passes(clock, 1, 1);
  EXPECT_TRUE(plat::AudioResting());
  // Unlike a paused channel, one at volume 0 still counts as playing, although the device rests.
  EXPECT_EQ(music->Playing(), 1);
  // As with a resume, the wake-up happens inside the call, before any update.
  music->SetVolume(0.5f);
  EXPECT_FALSE(plat::AudioResting()) << "turned up, the song goes on";
  Passes(clock, 2, 1000);
  EXPECT_FALSE(plat::AudioResting());
  music.reset();
  plat::CloseAudio();
}

TEST(AudioDriver, ChannelsOfAClosedDeviceGoQuiet) {
  ASSERT_TRUE(plat::OpenLoopbackAudio());
  TWavSpec spec;
  spec.samples = Sine16(44100, 2, 440, 1000);
  auto sound = plat::LoadSound(MakeWav(spec));
  auto channel = plat::AllocChannel();
  channel->Cue(sound);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  // The channel is still held when its device goes. The calls after this have no results to check;
  // they must only return without using the device that is gone.
  plat::CloseAudio();
  EXPECT_EQ(channel->Playing(), 0);
  channel->SetVolume(0.5f);
  channel->Stop();
}

TEST(SoundLoader, OggSoundsDecodeWhole) {
  // Mono and stereo both, since a mix-up of samples and frames would show as a wrong frame count
  // for one of them.
  for (int channels : {1, 2}) {
    auto sound = plat::LoadSound(MakeOgg(channels, 22050, 5000));
    ASSERT_TRUE(sound) << channels;
    EXPECT_EQ(sound->Channels(), channels);
    EXPECT_EQ(sound->Bits(), 16);
    EXPECT_EQ(sound->Rate(), 22050);
    EXPECT_EQ(sound->Frames(), 5000);
  }
  auto ogg = MakeOgg(2, 44100, 5000);
  ogg.resize(ogg.size() / 2);
  auto cut = plat::LoadSound(ogg);
  if (cut) {
    EXPECT_LT(cut->Frames(), 5000) << "a cut file gives what it holds, or nothing";
  }
  // Carries the OggS mark but is too short for even one page header.
  EXPECT_FALSE(plat::LoadSound(std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0}));
  EXPECT_FALSE(plat::LoadSound(std::string("/nonexistent/sound.wav")));
}

}  // namespace
