#include "core/playlist.h"

#include <string>

#include "common/testreport.h"
#include "core/game.h"
#include "core/gamebanks.h"

int HasMusicStarted = 0;
int CurrentMusicSong = 1;

int CheckPlayNextSong(int force) {
  if (HasMusicStarted == 0 || !Game || Game->Music == 0) return 0;
  if (force == 0 && Game->MusicStopped == 0) return 0;
  const std::string number = std::to_string(CurrentMusicSong);
  // A missing track stops the program while errors are shown; otherwise
  // nothing is set to play.
  const auto track = music.Find("music" + number);
  Game->MusicSet(track ? track->sound : nullptr, "music" + number + ".ogg", 0);
  Game->MusicPlay(1, 0, 0);
  TestReport({"music", "music" + number});
  ++CurrentMusicSong;
  if (CurrentMusicSong > 2 || CurrentMusicSong < 1) CurrentMusicSong = 1;
  return 0;
}
