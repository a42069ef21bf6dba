#include "app/gameinits.h"

#include "common/appname.h"
#include "common/errors.h"
#include "common/pakfile.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "core/shutdown.h"
#include "graphics/imagebank.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "platform/gfx/decodeahead.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/io/files.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "screens/splashscreen.h"
#include "storage/gameconfig.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "table/gameplay.h"

void LoadHighScoreTable(TSolitaireHighScoreList& table, const std::string& name) {
  table.Create(name, 10);
  if (TResult<> loaded = table.Load(); !loaded) qmLogToFile(loaded.error());
}

std::string CannotLockText(const std::string& lockFile) {
  return std::string(kAppName) + " cannot start: it could not lock the file\n" + lockFile +
         "\nthat keeps a second copy of the game off your settings.\nRemove what has that name, then start again.";
}

namespace {

// A start with nowhere to show its window (a shell without X, ssh without
// forwarding, a start before the session's X server is up) would play unseen
// for as long as nobody ends it, holding the per-user folder against every
// later start and writing the settings as it goes. It ends here instead,
// before it takes the folder's locks or reads any of the player's files, and
// says why on standard error and in "log.txt" (making the per-user folder
// for it where there is none yet), where someone whose launcher seemed to do
// nothing can find it.
void EndWithoutWindowSystem() {
  const std::string reason = plat::WhyNoWindowSystem();
  if (reason.empty()) return;
  if (Game->UseCorrectPath && !Game->SubPath.empty() && plat::FileType(Game->SubPath) != plat::FILETYPE_DIR)
    plat::CreateDir(Game->SubPath, true);
  qmLogToFile(reason);
  if (GameAlert) GameAlert(kAppName, reason);
  plat::EndProcess(1);
}

}  // namespace

int GameInits() {
  // Nothing can draw a message box before the display opens, so every error
  // of start-up goes through the alert and the top-level handler (a drawn box
  // would wait for a key with no display to show it on).
  ccGraphicalErrors = 0;

  Game = std::make_unique<TQuillmereGame>();
  Game->FullScreen = 1;
  Game->MusicSetVolume(50, 0);
  Game->SoundSetVolume(50, 0);
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper(std::string("Quillmere Games/") + kAppName, 0);
  EndWithoutWindowSystem();
  // A second copy would take the first one's missing clean-exit marker for a
  // crash and reset the settings, then write the marker at its own end while
  // the first still ran. It leaves at once, through no shutdown step: those
  // write the marker and the config file. A start that cannot tell whether
  // another copy runs leaves the same way, with nothing written.
  switch (Game->HoldUserFolder()) {
    case TUserFolderHold::Guarded:
    case TUserFolderHold::Unguarded: break;
    case TUserFolderHold::AlreadyRunning:
      if (GameAlert) GameAlert(kAppName, kAlreadyRunningText);
      plat::EndProcess(kAlreadyRunningStatus);
    case TUserFolderHold::CannotLock:
      if (GameAlert) GameAlert(kAppName, CannotLockText(Game->UserLockFile()));
      plat::EndProcess(kCannotLockStatus);
  }
  Game->CheckGoodExit();
  Game->Init(0, 0);
  // The threads that decode start-up's files ahead are made first: while the
  // driver loads its libraries (for most of a tenth of a second), making a
  // thread waits for it.
  plat::StartDecodingPicturesAhead();
  plat::StartDecodingSoundsAhead();
  // The graphics driver starts while the game loads its fonts and pictures.
  // Not before: starting the window system may fork a helper, and a child
  // forked while another thread holds a lock of the allocator hangs.
  plat::PrepareGraphicsDriver();
  Game->ChannelsCreate(16);
  Game->SetEscapeSound("buttonclick");
  Game->IgnoreDebugKey = 1;
  Game->IgnoreFrameworkKeys = 1;
  StartTime = plat::MilliSecs();
  Game->FadeMouse = 1;
  Game->FixedRateLogic.JitterCorrection = 0;
  Game->MusicFadeIn = 0.0f;
  Game->PauseOnLossOfFullScreenFocus = 1;
  ccGraphicalErrors = 0;

  const std::string particles = Game->ImagePath + "particles.png";
  TSprellParticle::SetImage(particles);
  if (!ParticleSprites) ccFatalError("Error loading bitmap " + particles);

  GameTextPath = Game->TextPath;
  GameText = TGameText::Create("gametext.txt");

  ResourcesPath = Game->DataPrefix + "data/resources/";
  if (plat::FileType(ResourcesPath + "data.pak") != plat::FILETYPE_FILE) {
    ccRunTimeError(GameText->FindString("Data Pak Error"), 0);
    Shutdown();
  }
  pakManager = TPakFileManager::Create(ResourcesPath, ".pak");
  // A size the font cannot be made in stays none and draws with the drawing
  // layer's default font.
  qmLoadGameFonts();

  images.SetPath(Game->ImagePath);
  sounds.SetPath(Game->SoundPath);
  music.SetPath(Game->MusicPath);
  for (TImageBank* bank : {&imagesHearts, &imagesDiamonds, &imagesSpades, &imagesClubs})
    bank->SetPath(Game->ImagePath);
  DecodeStartUpFilesAhead();

  qmouse.DraggingPixels = 2;

  // The config file cannot be written: fatal, as any settings file. One that
  // cannot be read is left as it is and logged; its defaults are used.
  TConfigValues config{GamePlay.ShowTimer, GamePlay.FirstRun};
  const TResult<> read = ConfigIniRead(Game->SubPath, config);
  GamePlay.ShowTimer = config.ShowTimer;
  GamePlay.FirstRun = config.FirstRun;
  if (!read && read.failure().Code == kConfigLeftAlone) qmLogToFile(read.error());
  else if (!read) throw TIniSaveError(read.error());

  // A table that cannot be read or written is logged and the game goes on;
  // the next score's save reports a write failure again.
  LoadHighScoreTable(GamePlay.HighscoreListSolitaire, "klondike");
  LoadHighScoreTable(GamePlay.HighscoreListMatching, "matching");
  LoadHighScoreTable(GamePlay.HighscoreListTripeaks, "tripeaks");

  Game->GraphicsCreate();
  plat::HidePointer();
  Game->PortalSplash = 0;

  // The logo keeps its handle at its top-left corner.
  plat::AutoMidHandle(false);
  if (Game->Fade) QuillmereSplash(Game->Sound, 0);
  plat::AutoMidHandle(true);
  EndStartUpOnQuit();

  LoadData();
  FlushStartUpInput();
  return 0;
}

void EndStartUpOnQuit() {
  if (plat::QuitPending()) Shutdown();
}

int FlushStartUpInput() {
  // Presses made while loading still wait in the system's queue, which the
  // key tables have not read yet: drop them there too, or the title screen's
  // first tick would take them.
  plat::PumpEvents();
  plat::FlushEvents();
  return ccFlushAll();
}
