#pragma once
// The game object: one instance of TQuillmereGame in the global `Game`. It
// owns the settings file and its crash recovery, the data and per-user
// folders, the fixed-rate frame loop, the screens, input, pause and the audio
// and display settings.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/devicelog.h"
#include "common/canvas.h"
#include "common/inifile.h"
#include "core/fixed_rate_logic.h"
#include "graphics/gamefade.h"
#include "ui/loadingscreen.h"
#include "ui/mousepointer.h"

class TChannel;
class TChannelArray;
class TImageFont;
class TSound;
class TGameSound;
class TGameImage;
class TSprite;

class TScreen;
class TExitScreen;
namespace plat {
class TFolderLock;
class TFileLock;
}

// The settings file's version, written under "VERSION NO" by every save.
extern const char* const VERSION_NO;
// The application's name: the window title and the settings file's name.
extern const char* const APP_NAME;
// Length of a screen fade in milliseconds.
extern const int FADE_SPEED;
// The logical screen: the canvas.
inline constexpr int ScreenWidth = kCanvasWidth;
inline constexpr int ScreenHeight = kCanvasHeight;
// The millisecond clock when start-up began; pause and suspend stop the logic
// only once 5000 ms have passed since then.
extern int StartTime;
// The text-to-integer conversion of the settings files: leading blanks, an
// optional sign, then decimal digits ("$" hexadecimal, "%" binary) up to the
// first other character; no digits give 0; wraps like a 32-bit integer.
int IniTextToInt(const std::string& text);

// Address of the maker's getting-started page, opened at the end of the first
// run; an empty address opens nothing.
extern std::string InstallationURL;


// The sync value of every presented frame: 1 waits for the vertical blank,
// 0 does not. Follows the "VSYNC" setting. (Kept with the screen helpers in
// common/ccimages.h.)
extern int ccFlipSync;
// Process and thread priorities are not changed on this system.
int ccSetPriority(int process, int thread);

// The system alert the core shows (the settings restore, the error handler);
// the platform's by default, replaceable so that tests can record it.
extern std::function<void(const std::string& title, const std::string& text)> GameAlert;

// What a start found when it took the per-user folder's guard against a
// second copy of the game (TGame::HoldUserFolder).
enum class TUserFolderHold {
  Guarded,         // a lock is held: no second copy can start on the folder
  Unguarded,       // the folder's file system takes no locks: the game plays without the guard
  AlreadyRunning,  // another copy holds a lock: this start must leave
  CannotLock,      // no lock could be taken, though the file system takes locks: this start must leave
};

// Sets a channel's volume held to 0..1, so that a setting outside 0..100 read
// from the settings file never reaches the output as a gain above 1.
void SetChannelVolume(TChannel& channel, float volume);

// The game object's answers to the folders below it: the common link, the
// audio, graphics and widget hosts, each answering from the one game object
// (Game) while it exists and with its layer's defaults while it does not.
// Installed for the object's lifetime: the program entry holds one for the
// whole run, tests that drive a game object hold their own.
class TGameLinks {
 public:
  TGameLinks();
  ~TGameLinks();
  TGameLinks(const TGameLinks&) = delete;
  TGameLinks& operator=(const TGameLinks&) = delete;
};

// A hook the game object calls; unset means "not set".
using TGameHook = std::function<int()>;

class TGame {
 public:
  TGame();
  virtual ~TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // --- Settings file and crash recovery ---------------------------------------
  virtual int Init(int driverChoice, int unused);
  virtual int IniFill();
  virtual int IniExtract();
  virtual int IniUpdate(int markChanged);
  static int MakeGoodExit();
  virtual int CheckGoodExit();
  // The settings file on disk: Ini.FileName + ".ini".
  std::string SettingsFilePath() const;

  // --- Display and window ----------------------------------------------------------
  virtual int GraphicsCreate();
  virtual int GetActiveWindowSafe();
  virtual int SetPriority();
  virtual int ToggleFullScreen();
  virtual int ToggleVSync();
  virtual int SetDriver(int driver);
  virtual int DebugReset();
  virtual int DebugPrint();
  virtual int SetGP(int x, int y);
  virtual int CheckWindow();
  virtual int SetWindowCoords();
  virtual int SetClientCoords();
  virtual int GameTerminated();
  // The lines of the debug overlay, as DebugPrint draws them.
  std::vector<std::string> DebugLines();
  // Asked by the logic clock once per pass: refreshes the window coordinates
  // when the window has moved.
  int CheckWindowMoved();

  // --- Pause overlay ------------------------------------------------------------
  virtual int SpritePausedCreate(const std::shared_ptr<TGameImage>& image);
  virtual int ShowPaused();

  // --- Folders --------------------------------------------------------------------
  virtual int SetDefaultPaths();
  virtual int SetSubPath(const std::string& path, int choice);
  virtual int SetSubPathWrapper(const std::string& path, int choice);
  // One copy of the game per per-user folder: makes the folder when it is
  // missing and takes two locks, held until the game object goes: the lock
  // of the folder itself, whatever files stand in it, and the lock of the
  // file "Tarnwick.lock" in it (UserLockFile), which a file server holds for
  // every machine that shares the folder. One held is enough. Nothing is
  // written (the lock file not even made) when another copy holds either, nor
  // when neither can be taken other than for a file system without locks. No
  // per-user folder (no home) or one that cannot be made is fatal.
  TUserFolderHold HoldUserFolder();
  std::string UserLockFile() const;
  virtual int ApplySubPath();
  virtual int SetImagePath(const std::string& path);
  virtual int SetSoundPath(const std::string& path);
  virtual int SetMusicPath(const std::string& path);
  virtual int SetSpeechPath(const std::string& path);
  virtual int SetMenuPath(const std::string& path);
  virtual int SetProfilePath(const std::string& path);
  virtual int SetTextPath(const std::string& path);
  virtual int SetLevelsPath(const std::string& path);

  // --- Keys and pause ---------------------------------------------------------------
  virtual int ReadKeys();
  virtual int TogglePause();
  virtual int FastOn();
  virtual int FastOff();
  virtual int SlowMotionOn();
  virtual int SlowMotionOff();
  virtual int SetFlipSync();
  virtual int Pause();
  virtual int UnPause();

  // --- Music, sound and speech ---------------------------------------------------------
  virtual int MusicLoad(const std::string& file, int looped);
  virtual int MusicSet(const std::shared_ptr<TSound>& sound, const std::string& file, int looped);
  virtual int MusicStop();
  virtual int MusicPlay(int fadeIn, int customVolume, int silent);
  virtual int MusicNone();
  virtual int GetMusicVolume();
  virtual float MusicFadeInCalc();
  virtual float MusicFadeOutCalc();
  virtual int MusicFadeInApply();
  virtual int MusicFadeOutApply();
  virtual int MusicFadeInManage();
  virtual int MusicFadeOutManage();
  virtual int MusicFadeOutSet(int ms);
  virtual int MusicSetVolume(int volume, int save);
  virtual int MusicChangeVolume(int delta);
  virtual int ToggleMusic();
  virtual int MusicOff();
  virtual int MusicOn();
  virtual float PauseFadeCalc();
  virtual int PauseFadeApply();
  virtual int PauseFadeManage();
  virtual int ChannelsCreate(int count);
  virtual int ChannelsKill();
  virtual int ChangeSoundDriver(const std::string& driver, int markChanged);
  virtual int SoundPlay(const std::shared_ptr<TSound>& sound);
  virtual int SoundPlaySameChannel(std::shared_ptr<TChannel>& channel, const std::shared_ptr<TSound>& sound);
  virtual int SoundPlayReturnChannel(std::shared_ptr<TChannel>& channel, const std::shared_ptr<TSound>& sound,
                                     float rate);
  virtual int GameSoundPlay(std::shared_ptr<TChannel>& channel, const TGameSound* gameSound, float pan);
  virtual int SoundSetVolume(int volume, int save);
  virtual int SoundChangeVolume(int delta);
  virtual int ToggleSound();
  virtual int SoundOff();
  virtual int SoundOn();
  virtual int SpeechStop();
  virtual int SpeechPlay(const TGameSound* gameSound, int force);
  virtual int SpeechSetVolume(int volume, int save);
  virtual int SpeechChangeVolume(int delta);
  virtual int SpeechOff();
  virtual int SpeechOn();
  virtual int StopChannels();
  virtual int SetEscapeSound(const std::string& name);
  virtual int EscapeSoundPlay();

  // --- Frame loop and screens ---------------------------------------------------------
  virtual int MoveBar();
  virtual int Fading();
  virtual int FadeOff();
  virtual int MainLogicLoop();
  virtual int LogicWrapper();
  virtual int DoPeekEvent();
  virtual int ScreenDraw();
  // At rest, two of every three passes without input build no frame and
  // only wait (see ScreenDraw); true when this pass was one of them.
  bool SkipDrawAtRest();
  virtual int PostDraw();
  virtual int ScreenChange();
  virtual int ParticlesSet(int value, int save);
  virtual int ParticlesChange(int delta);
  virtual float CalcAnimLength(int ms);
  virtual float CalcAnimLengthFromFloat(float ms);
  virtual int CalcMilliSecsFromFrames(int frames);
  virtual int Kill();
  virtual int TakeScreenshot();
  virtual int RestoreMouseCoords();
  virtual int DeleteAllProfiles();
  virtual int ProfileFolderInUse();

  // --- Fields, in declaration order --------------------------------------------------
  TIniFile Ini;
  std::string VersionNumber;
  int FullScreen = 1;
  int ForceWindowedMode = 0;
  int Hertz = 60;
  int Depth = 0;
  int DesktopRefreshRate = 0, GameRefreshRate = 0;
  int Fast = 0;
  int LastFlipSync = 0;
  int SlowMotion = 0;
  float SlowMotionSpeed = 0.25f;
  float CurrentSpeed = 1.0f;
  int WindowHandle = 0, WindowX = 0, WindowY = 0, ClientX = 0, ClientY = 0;
  float ScrollX = 0, ScrollY = 0;
  TScreen* CurrentTScreen = nullptr;
  TScreen* DestinationTScreen = nullptr;
  TScreen* LastTScreen = nullptr;
  int LagFix = 0;
  int VSync = 1;
  int FadeOnExit = 1;
  int NoTiming = 0;
  int NoTimingTicks = 1;
  // Set by the frame loop for the ticks of a pass after its first: they take
  // the input the first one left queued and do not ask the system again
  // (they run back to back, microseconds apart).
  bool QueuedInputOnly = false;
  // Events the ticks of this pass took, and how many quiet passes at rest in
  // a row left their frame out.
  int EventsThisPass = 0;
  int RestFramesLeftOut = 0;
  // When the last pass took input or found a button held, or a new screen
  // came (ms), for a screen paced when quiet; and the screen that was.
  int LastInputTime = 0;
  const TScreen* PacedScreen = nullptr;
  int Driver = 0;
  std::string DirectXVersion;
  int FadeMouse = 0;
  int DesktopWidth = 0, DesktopHeight = 0;
  int FullScreenProcess = 0, FullScreenThread = 0, WindowedProcess = 0, WindowedThread = 0;
  int DataInAppBundle = 0;
  int UseCorrectPath = 1;
  std::string SubPath = "OrrinvaleGames/My Game/";
  std::string DataPrefix, ImagePath, SoundPath, MusicPath, SpeechPath, MenuPath, ProfilePath, TextPath,
      LevelsPath;
  int Sound = 1, Music = 1, Speech = 1;
  int SoundVolume = 100, MusicVolume = 100, SpeechVolume = 100;
  int CustomMusicVolume = 0;
  std::shared_ptr<TSound> MusicSample;
  std::shared_ptr<TChannel> MusicChannel;
  std::string MusicFileName = "none", MusicName = "none";
  int MusicLooped = 1, MusicRestart = 1;
  int MusicStopped = 0;
  float MusicFadeIn = 50.0f;
  float MusicFadeInCounter = 0, MusicFadeInDelay = 0;
  float MusicFadeOut = 1000.0f;
  float MusicFadeOutCounter = 0;
  float PauseFadeLength = 100.0f;
  float PauseFadeCounter = 0;
  int PauseFadeDirection = 0;
  std::shared_ptr<TChannel> SpecialChannel;
  int FadeMusic = 1;
  std::shared_ptr<TGameSound> EscapeSound;
  std::shared_ptr<TChannel> EscapeChannel;
  std::string SoundDriver = "FreeAudio";
  std::shared_ptr<TChannelArray> Channels;
  std::shared_ptr<TChannel> SpeechChannel;
  int SpeechStopped = 0;
  std::shared_ptr<TSprite> SpritePaused;
  int FirstTime = 1;
  int InstantExit = 0;
  int Fade = 1;
  int NoFade = 0;
  int NoDraw = 0;
  int Particles = 80;
  int PortalSplash = 0, PortalSplash2 = 0, IntroShow = 0;
  int Paused = 0;
  int DimWhenPaused = 1;
  int PauseOnLossOfFocus = 0, PauseOnLossOfFullScreenFocus = 0;
  int PausedMusicState = 1, PausedSpeechState = 1;
  int Suspended = 0;
  int BlockKeys = 0;
  int MaxLevels = 10;
  int TerminatedEvent = 0, SuspendedEvent = 0;
  TGameHook TerminatedUserFunction, PausedUserFunction, UserSuspendFunction, UserResumeFunction;
  int IgnoreEscapeKey = 0, IgnoreFrameworkKeys = 0, IgnorePauseKey = 0, IgnoreDebugKey = 0;
  std::string OSVersion = "Linux";
  TFixedRateLogic FixedRateLogic;
  int Debug = 0;
  const TImageFont* DebugImageFont = nullptr;  // null: the built-in font
  int DebugImageFontGap = 12;
  int DebugShadow = 1;
  int DebugShowFPSOnly = 0;
  float DebugPanel = 0.4f;
  int Debug1 = 0, Debug2 = 0;
  float Debug3 = 0, Debug4 = 0;
  int DebugDisplayX = 0, DebugDisplayY = 0;
  TDebugVar LogicTime, DrawTime, CodeTime;
  TFPSCounter FPS;
  int GraphicPlacement = 0, gpX = 0, gpY = 0;
  TLoadingScreen LoadingScreen;
  std::unique_ptr<TExitScreen> ExitScreen;
  std::unique_ptr<plat::TFolderLock> UserFolderLock;  // see HoldUserFolder
  std::unique_ptr<plat::TFileLock> UserFileLock;      // see HoldUserFolder
  // HoldUserFolder answered Guarded or Unguarded: this start may write the
  // per-user folder. Until then another copy may be running on it.
  bool UserFolderHeld = false;
  TSoundDeviceLog SoundDeviceLog;  // what log.txt says of the sound device
  TGameFade GameFade;
  TMousePointer Mouse;
  std::string ProfileName;
  int Region = 0, SubRegion = 0;
  // Saves the current player's profile when the game is quit from the in-game
  // screen; the player-data layer sets it (unset: nothing to save).
  std::function<void()> SaveCurrentProfile;

 protected:
  // Effects started on channels nobody keeps (SoundPlay, and a channel
  // replaced while it still plays out) are held here until they end: a
  // channel that is let go stops at once.
  std::vector<std::shared_ptr<TChannel>> LooseChannels;
  void KeepPlayingOut(std::shared_ptr<TChannel> channel);

  // One logic tick, shared by both versions; `quillmere` adds the game's
  // Command-Q test, the click tracker and the 5000 ms grace after start-up
  // before pause and suspend stop the logic.
  int RunTick(bool quillmere);

  // What a pause and a loss of focus both do: remember and silence the music
  // and speech, tell the game, lower the priority; and the way back. Not
  // virtual, so that a loss of focus silences the game the same way whatever
  // Pause and UnPause a game type chooses.
  void SilenceForPause();
  void RestoreAfterPause();
};

// The game's own type: its logic tick adds the Command-Q test, the click
// tracker and the 5000 ms grace for pause and suspend.
class TQuillmereGame : public TGame {
 public:
  int LogicWrapper() override;
  virtual int CheckCommandQForMac();
  // Streamed music (nothing in the game uses it; the music module streams
  // from the music folder).
  virtual int MusicStreamLoad(const std::string& file, int looped);
  virtual int MusicStreamPlay();
  virtual int MusicStreamStop();
  // Every effect channel stopped and given a fresh one.
  virtual int SoundStop();
};

// The one game object; null before start-up creates it.
extern std::unique_ptr<TQuillmereGame> Game;
