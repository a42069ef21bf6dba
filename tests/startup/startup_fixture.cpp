/*
 * Gives each test a fresh global game object over the build's data and a temporary per-user
 * folder, then tears it down.
 */
#include "tests/startup/startup_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "table/cardimages.h"
#include "graphics/imagebank.h"
#include "platform/io/folders.h"
#include "tests/support/test_display.h"

void StartupFixture::SetUp() {
  home_ = testsupport::MakeTempDir("startup-unit");
  // The final 1 replaces a value already set in the environment, which would otherwise stay in
  // force.
  setenv("XDG_DATA_HOME", home_.c_str(), 1);
  plat::SetDataFolder(testsupport::BuildDir());
  // A global, so a count left by an earlier test would carry over.
  ccGraphicalErrors = 0;
  Game = std::make_unique<TQuillmereGame>();
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
  // Made by the game object's Init at a real start; the title screen reads it.
  std::filesystem::create_directories(Game->ProfilePath);
  images.SetPath(Game->ImagePath);
  sounds.SetPath(Game->SoundPath);
  music.SetPath(Game->MusicPath);
}

void StartupFixture::TearDown() {
  // Both releases run while Game still exists; the reset comes last.
  ReleaseCardImages();
  ReleaseGameBanks();
  Game.reset();
}
