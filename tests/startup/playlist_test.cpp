// The music playlist: the two tracks in turn, each once, forced or after the
// current one has ended, and silent while the music is off or not started.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/gamebanks.h"
#include "core/playlist.h"
#include "tests/startup/startup_fixture.h"

namespace {

class PlaylistTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    music.Load("music1.ogg", 1.0f, 1.0f, "", 0);
    music.Load("music2.ogg", 1.0f, 1.0f, "", 0);
    HasMusicStarted = 1;
    CurrentMusicSong = 1;
  }
  void TearDown() override {
    HasMusicStarted = 0;
    CurrentMusicSong = 1;
    StartupFixture::TearDown();
  }
};

TEST_F(PlaylistTest, ForcedCallPlaysTheNextTrackOnceAndTheTracksAlternate) {
  Game->MusicStopped = 0;
  for (const char* expected : {"music1.ogg", "music2.ogg", "music1.ogg"}) {
    CheckPlayNextSong(1);
    EXPECT_EQ(Game->MusicFileName, expected);
    EXPECT_EQ(Game->MusicLooped, 0);
    EXPECT_EQ(Game->MusicSample, music.Find(std::string(expected).substr(0, 6))->sound);
  }
  EXPECT_EQ(CurrentMusicSong, 2);
}

TEST_F(PlaylistTest, UnforcedCallWaitsForTheTrackToEnd) {
  CheckPlayNextSong(1);
  Game->MusicStopped = 0;
  CheckPlayNextSong(0);
  EXPECT_EQ(Game->MusicFileName, "music1.ogg");
  EXPECT_EQ(CurrentMusicSong, 2);
  Game->MusicStopped = 1;  // the window check saw the track end
  CheckPlayNextSong(0);
  EXPECT_EQ(Game->MusicFileName, "music2.ogg");
  EXPECT_EQ(CurrentMusicSong, 1);
}

TEST_F(PlaylistTest, NothingHappensBeforeTheStartOrWithMusicOff) {
  struct Case {
    int started, musicOn;
  } cases[] = {{0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    HasMusicStarted = c.started;
    Game->Music = c.musicOn;
    Game->MusicFileName = "none";
    Game->MusicStopped = 1;
    CheckPlayNextSong(1);
    CheckPlayNextSong(0);
    EXPECT_EQ(Game->MusicFileName, "none");
    EXPECT_EQ(CurrentMusicSong, 1);
  }
}

}  // namespace
