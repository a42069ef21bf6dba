#pragma once
// A game object over the built data folder and a private per-user folder,
// with its folders chosen as start-up chooses them; no display, no sound.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"

class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string home_;  // $XDG_DATA_HOME
  TGameLinks links_;  // the lower folders answered by the game object, as in the program
};
