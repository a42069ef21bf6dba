#pragma once
// The music playlist: the two tracks "music1.ogg" and "music2.ogg" in turn,
// each played once to its end, for as long as the program runs.

// 0 until the title screen's first arrival starts the music.
extern int HasMusicStarted;
// The track to play next, 1 or 2.
extern int CurrentMusicSong;

// Called once per frame with 0 (starts the next track when the current one
// has ended) and with 1 by the title screen's first arrival (starts the next
// track at once). Does nothing while the music is off or not yet started.
// Returns 0.
int CheckPlayNextSong(int force);
