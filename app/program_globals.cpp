#include "app/gameinits.h"
#include "audio/audiohost.h"
#include "audio/audiostream.h"
#include "audio/ogg.h"
#include "common/pakfile.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "screens/frontscreens.h"
#include "storage/gameconfig.h"
#include "table/cardimages.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gamescreen.h"
#include "table/gameplay.h"
#include "table/tablelinks.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"

std::string ResourcesPath;

namespace {
// The game object's answers to the lower folders, for the whole run.
std::unique_ptr<TGameLinks> gameLinks;
}  // namespace

void CreateProgramGlobals() {
  plat::AppInit();
  gameLinks = std::make_unique<TGameLinks>();
  SprellParticleEngineInit();
  ambrix::audiostream_audiostream();
  ambrix::ogg_ogg();
  InstallConfigShutdownLink(GamePlay.ShowTimer, GamePlay.FirstRun);
  // The key tables, the date-name tables, the banks, the config file and the
  // click tracker are made with the program; the screens are made here.
  MakeFrontScreens();
  GameScreen = std::make_unique<TGameScreen>();
  GameGUI = std::make_unique<TGameGUI>();
  GameMenu = std::make_unique<TGameMenu>();
  plat::SeedRnd(plat::ClockSeed());
}

void ReleaseProgramGlobals() {
  ReleaseFrontScreens();
  TableLinks = TTableLinks{};
  GameMenu.reset();
  GameGUI.reset();
  GameScreen.reset();
  GamePlay.GameMode.reset();
  ReleaseCardImages();
  ReleaseGameBanks();
  ParticleSprites.reset();
  qmFreeGameFonts();
  GameText.reset();
  pakManager.reset();
  Game.reset();
  plat::CloseAudio();
  gameLinks.reset();
}
