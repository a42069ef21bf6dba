// The game object's music, sound and speech state: volumes, the song's
// states (restart pending, playing, off, ended), fades, the effect path and
// the driver choice, watched through recording channels.
#include <gtest/gtest.h>

#include <string>

#include "audio/gamesound.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "tests/core_display/channel_fixture.h"

namespace {

// Drives the audio calls of a started game object and reads the results from three places: the
// game's own fields, the recording channels and the saved settings file.
class AudioStateTest : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    // The fade calls step by this value, so one manage call counts as one whole tick; the tick
    // counts in the fade test rest on it.
    Delta = 1.0f;
  }
  // Reads the file again on each call, so a check sees the latest save.
  std::string Settings() { return ReadText(Game->SettingsFilePath()); }
};

TEST_F(AudioStateTest, VolumesClampAndChangesSave) {
  struct Case {
    int start, delta, expect;
  };
  // 20 - 30 = -10 is held at 0, 95 + 10 = 105 is held at 100, and 50 + 10 = 60 passes unchanged.
  for (const Case& c : {Case{20, -30, 0}, Case{95, 10, 100}, Case{50, 10, 60}}) {
    Game->MusicSetVolume(c.start, 0);
    Game->MusicChangeVolume(c.delta);
    EXPECT_EQ(Game->MusicVolume, c.expect);
    // The line end makes the number match whole; without it, a search for 6 would also find 60.
    EXPECT_NE(Settings().find("MUSIC VOLUME=" + std::to_string(c.expect) + "\r\n"), std::string::npos);
    Game->SoundSetVolume(c.start, 0);
    Game->SoundChangeVolume(c.delta);
    EXPECT_EQ(Game->SoundVolume, c.expect);
    Game->SpeechSetVolume(c.start, 0);
    Game->SpeechChangeVolume(c.delta);
    EXPECT_EQ(Game->SpeechVolume, c.expect);
    EXPECT_FLOAT_EQ(speech_->Volume, c.expect / 100.0f);
  }
  // The last case saved 60, so finding no 100 in the file afterwards shows that this call wrote
  // nothing. A final case ending at 100 would spoil that check.
  Game->MusicSetVolume(150, 0);
  EXPECT_EQ(Game->MusicVolume, 100);
  EXPECT_FLOAT_EQ(music_->Volume, 1.0f);
  Game->SoundSetVolume(-5, 0);
  EXPECT_EQ(Game->SoundVolume, 0);
  // A set without saving leaves the file as it was.
  EXPECT_EQ(Settings().find("MUSIC VOLUME=100"), std::string::npos);
}

TEST_F(AudioStateTest, CustomVolumeScalesTheSong) {
  Game->MusicVolume = 50;
  Game->CustomMusicVolume = 80;
  // 50 * 80 / 100 = 40. A custom volume of 0 means no scaling rather than silence, so the plain 50
  // comes back below.
  EXPECT_EQ(Game->GetMusicVolume(), 40);
  Game->CustomMusicVolume = 0;
  EXPECT_EQ(Game->GetMusicVolume(), 50);

  Game->MusicSet(MakeTestSound(), "music1.ogg", 1);
  // The second argument is the song's custom volume: 50 percent of 80 percent gives the 0.4
  // expected on the channel.
  Game->MusicPlay(1, 80, 0);
  EXPECT_FLOAT_EQ(music_->Volume, 0.4f);  // no fade-in: full volume at once
  EXPECT_EQ(music_->Cues, 1);
  EXPECT_EQ(music_->Playing(), 1);
  EXPECT_EQ(Game->MusicRestart, 0);
  EXPECT_EQ(Game->MusicName, "music1.ogg");
  Game->MusicPlay(0, 0, 1);  // silent
  EXPECT_FLOAT_EQ(music_->Volume, 0.0f);
}

TEST_F(AudioStateTest, PauseBeforeTheFirstSongChangesNothing) {
  // A pending restart means that no song has been started yet. MusicOff then returns 0 and leaves
  // Music at 1, so the pause and unpause below have nothing to silence or resume.
  ASSERT_EQ(Game->MusicRestart, 1);
  EXPECT_EQ(Game->MusicOff(), 0);
  EXPECT_EQ(Game->Music, 1);
  Game->Paused = 1;
  Game->Pause();
  EXPECT_EQ(Game->Music, 1);
  Game->Paused = 0;
  Game->UnPause();
  EXPECT_EQ(Game->Music, 1);
  EXPECT_EQ(music_->Cues, 0);
}

TEST_F(AudioStateTest, PauseAndUnpauseResumeTheSongWithoutReloading) {
  // This cues the song once, which makes the count at the end tell a resume (still 1) from a
  // reload (2).
  StartSong();
  Game->Paused = 1;
  Game->Pause();
  EXPECT_EQ(Game->Music, 0);
  EXPECT_TRUE(music_->Paused);
  Game->Paused = 0;
  Game->UnPause();
  EXPECT_EQ(Game->Music, 1);
  EXPECT_FALSE(music_->Paused);
  EXPECT_EQ(music_->Cues, 1);  // resumed, not cued again
}

TEST_F(AudioStateTest, AnEndedSongThatDoesNotLoopStaysSilentOnUnpause) {
  StartSong(0);
  // End only drops the playing flag and counts no stop. CheckWindow has to notice the silent
  // channel itself and set MusicStopped.
  music_->End();
  Game->CheckWindow();
  EXPECT_EQ(Game->MusicStopped, 1);
  Game->MusicOff();
  // Starting and switching off have already recorded pause calls. They are cleared so that the
  // list shows MusicOn alone; an unpause there would set the fake playing again, since it still
  // counts as cued.
  music_->PauseCalls.clear();
  EXPECT_EQ(Game->MusicOn(), 1);
  EXPECT_TRUE(music_->PauseCalls.empty());
}

TEST_F(AudioStateTest, ToggleMusicWhilePausedDoesNothing) {
  StartSong();
  // The odd value is a marker: any save would write it, so its absence shows that the refused
  // toggle saved nothing.
  Game->MusicVolume = 77;  // not saved yet
  Game->Paused = 1;
  Game->ToggleMusic();
  EXPECT_EQ(Game->Music, 1);
  EXPECT_EQ(Settings().find("MUSIC VOLUME=77"), std::string::npos);
  Game->Paused = 0;
  Game->ToggleMusic();
  EXPECT_EQ(Game->Music, 0);
  EXPECT_NE(Settings().find("MUSIC=0\r\n"), std::string::npos);
}

TEST_F(AudioStateTest, UnknownDriverGivesNoneAndIsSaved) {
  // With 0 the fallback is written to the settings but no inichanged.dat appears; the same call
  // with 1 creates that file.
  Game->ChangeSoundDriver("Loudspeaker 3000", 0);
  EXPECT_EQ(Game->SoundDriver, "None");
  EXPECT_NE(Settings().find("SOUND DRIVER=None\r\n"), std::string::npos);
  EXPECT_FALSE(Exists(user_ + "inichanged.dat"));
  Game->ChangeSoundDriver("Loudspeaker 3000", 1);
  EXPECT_TRUE(Exists(user_ + "inichanged.dat"));
}

TEST_F(AudioStateTest, EffectsFollowVolumePitchAndAScreenFade) {
  auto effect = std::make_shared<TFakeChannel>();
  // Two pointers to one object: the game calls take the base type, while effect keeps access to
  // the recorded fields.
  std::shared_ptr<TChannel> channel = effect;
  TGameSound sound;
  sound.sound = MakeTestSound();
  sound.volume = 0.5f;
  sound.pitch = 1.5f;
  Game->SoundVolume = 80;
  Game->GameSoundPlay(channel, &sound, -0.25f);
  // Sound volume times game volume: 0.5 * 80 / 100 = 0.4.
  EXPECT_FLOAT_EQ(effect->Volume, 0.4f);
  EXPECT_FLOAT_EQ(effect->Pan, -0.25f);
  EXPECT_FLOAT_EQ(effect->Rate, 1.5f);
  EXPECT_EQ(effect->Playing(), 1);

  // Halfway through a fade-out the effect is half as loud.
  Game->GameFade.Active = 1;
  Game->GameFade.Ratio = 0.5f;
  Game->GameSoundPlay(channel, &sound, 0);
  EXPECT_FLOAT_EQ(effect->Volume, 0.2f);
  // Ratio stays at 0.5; clearing Active alone is enough to bring the next play back to 0.4.
  Game->GameFade.Active = 0;

  // Through the named sound's own call as well.
  sound.PlayInChannel(channel, 0);
  EXPECT_FLOAT_EQ(effect->Volume, 0.4f);
  // Each play cues the sound anew: two direct calls and one through the sound. The count must stay
  // at 3 once effects are off.
  EXPECT_EQ(effect->Cues, 3);

  // Effects off, or no channel: nothing.
  Game->SoundOff();
  Game->GameSoundPlay(channel, &sound, 0);
  EXPECT_EQ(effect->Cues, 3);
  Game->SoundOn();
  std::shared_ptr<TChannel> none;
  Game->GameSoundPlay(none, &sound, 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(AudioStateTest, SpeechIsNotInterruptedUnlessForced) {
  TGameSound first, second;
  first.sound = MakeTestSound();
  second.sound = MakeTestSound();
  Game->SpeechPlay(&first, 0);
  EXPECT_EQ(speech_->Sound, first.sound);
  // The fake keeps playing until it is stopped, ended or cued again, so the first speech is still
  // running here and an unforced request is dropped.
  Game->SpeechPlay(&second, 0);
  EXPECT_EQ(speech_->Sound, first.sound);
  Game->SpeechPlay(&second, 1);
  EXPECT_EQ(speech_->Sound, second.sound);
  EXPECT_EQ(Game->SpeechStopped, 0);
}

TEST_F(AudioStateTest, FadeInWaitsForItsDelayAndFadeOutEndsSilent) {
  // Set before the song starts, because starting it sets up the fade: 50 / 5 = 10 ticks.
  Game->MusicFadeIn = 50.0f;  // 10 ticks
  StartSong();
  // The counter runs down from 10 and starts at 49 / 5 = 9.8, so the volume begins at 1 - 9.8 / 10
  // = 0.02 of full.
  EXPECT_FLOAT_EQ(Game->MusicFadeInCounter, 49.0f / 5.0f);
  // Just above silence: 1/50 of the volume.
  EXPECT_NEAR(music_->Volume, Game->GetMusicVolume() / 100.0f * 0.02f, 1e-5);

  // The first call takes 1 off the delay and leaves the counter alone. The second uses up the
  // remaining 0.5, stops at 0 rather than going negative, and already counts one fade tick.
  Game->MusicFadeInDelay = 1.5f;
  const float before = Game->MusicFadeInCounter;
  Game->MusicFadeInManage();
  EXPECT_FLOAT_EQ(Game->MusicFadeInDelay, 0.5f);
  EXPECT_FLOAT_EQ(Game->MusicFadeInCounter, before);
  Game->MusicFadeInManage();
  EXPECT_FLOAT_EQ(Game->MusicFadeInDelay, 0.0f);
  EXPECT_FLOAT_EQ(Game->MusicFadeInCounter, before - 1.0f);
  // 8.8 ticks are left, so 20 calls run well past the end: the counter must stop at 0 and the
  // volume stay at full.
  for (int i = 0; i < 20; ++i) Game->MusicFadeInManage();
  EXPECT_FLOAT_EQ(Game->MusicFadeInCounter, 0.0f);
  EXPECT_FLOAT_EQ(music_->Volume, Game->MusicVolume / 100.0f);

  // 100 / 5 = 20 ticks, so 10 calls reach half volume. The 15 after them pass the end, where the
  // volume must hold at 0.
  Game->MusicFadeOutSet(100);  // 20 ticks
  for (int i = 0; i < 10; ++i) Game->MusicFadeOutManage();
  EXPECT_NEAR(music_->Volume, Game->MusicVolume / 100.0f * 0.5f, 1e-5);
  for (int i = 0; i < 15; ++i) Game->MusicFadeOutManage();
  EXPECT_FLOAT_EQ(music_->Volume, 0.0f);
  EXPECT_EQ(music_->Stops, 0);  // silent but still playing
}

TEST_F(AudioStateTest, WithMusicOffOnlyTheNameIsKeptAndAStopReplacesTheChannel) {
  // Music switched off before any song: loading only keeps the name.
  Game->Music = 0;
  Game->MusicSet(MakeTestSound(), "music2.ogg", 1);
  // No sample is kept while music is off, so the play call below cues nothing and leaves the
  // restart pending.
  EXPECT_EQ(Game->MusicSample, nullptr);
  Game->MusicPlay(1, 0, 0);
  EXPECT_EQ(Game->MusicRestart, 1);
  EXPECT_EQ(Game->MusicName, "music2.ogg");
  EXPECT_EQ(music_->Cues, 0);
  // The stop replaces a playing channel by a fresh one.
  Game->Music = 1;
  Game->MusicSet(MakeTestSound(), "music2.ogg", 1);
  Game->MusicPlay(1, 0, 0);
  ASSERT_EQ(music_->Playing(), 1);
  Game->MusicStop();
  EXPECT_EQ(music_->Stops, 1);
  // The test holds its own pointer to the old channel, so the stop can still be read from it after
  // the game has moved to another.
  EXPECT_NE(Game->MusicChannel, music_);
  EXPECT_NE(Game->MusicChannel, nullptr);
  EXPECT_EQ(Game->MusicRestart, 1);
}

}  // namespace
