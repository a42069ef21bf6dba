#pragma once
// Start-up: the globals the program entry makes before anything runs, the
// start-up sequence GameInits (game object, folders, settings, sound, texts,
// packed resources, fonts, player data, display, splash, loading) and the
// resource loading that ends with the title screen current.
#include <string>

// The folder of the packed resources: DataPrefix + "data/resources/".
extern std::string ResourcesPath;

// Module set-up and the globals of the entry, in their order: the platform's
// runtime, the particle engine, the streamed music and its Ogg source, the
// audio hooks, the screens, the logical screen size and the random seed.
void CreateProgramGlobals();
// Drops what CreateProgramGlobals and start-up made (the screens, banks,
// fonts, text table, pak store and the game object), while the drawing and
// audio layers still exist.
void ReleaseProgramGlobals();

class TSolitaireHighScoreList;
// Names a high-score table and loads it; a failure is logged.
void LoadHighScoreTable(TSolitaireHighScoreList& table, const std::string& name);

// The exit status of a start that found another copy of the game running on
// the same per-user folder (sysexits' EX_TEMPFAIL: not now, try again later).
constexpr int kAlreadyRunningStatus = 75;
// What that start's alert says.
inline constexpr const char* kAlreadyRunningText = "Tarnwick is already running.";

// The exit status of a start that could take neither of the per-user
// folder's locks on a file system that has them (a link, a FIFO or a file it
// may not open under the lock file's name, in a folder it may not list): it
// cannot tell whether another copy runs, and a start that cannot guard the
// player's files is a failure.
constexpr int kCannotLockStatus = 1;
// What that start's alert says, naming the lock file.
std::string CannotLockText(const std::string& lockFile);

// The start-up sequence; every failure is thrown to the top-level handler.
// A start with no window system to show the game on ends here first, with
// status 1 and the reason on standard error and in "log.txt"; a second copy
// on the same per-user folder ends here with kAlreadyRunningStatus, and a
// start that cannot lock the folder with kCannotLockStatus. None has read or
// written any other of the player's files.
int GameInits();

// Drops every key press, typed character and click made so far, those still
// in the system's queue included (a request to quit stays).
int FlushStartUpInput();
// Ends the run cleanly here, through the usual shutdown, when a request to
// quit (the close box, SIGTERM) came during start-up; else returns.
void EndStartUpOnQuit();

// The loading screen, the eleven sounds, two music tracks, the images and the
// nine pictures of the packed resources, then the title screen.
int LoadData();
// Hands the pictures and sound effects LoadData loads to worker threads to
// decode meanwhile (once the banks know their folders and the packed
// resources are open).
void DecodeStartUpFilesAhead();
int LoadSounds();
int LoadMusic();
int LoadImages();
