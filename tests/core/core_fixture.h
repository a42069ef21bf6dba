#pragma once
// A game object over a private per-user folder ($XDG_DATA_HOME) and a private
// data folder, with the alerts recorded instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the game object and chooses its folders as start-up does.
  void MakeGame();
  // MakeGame, then the per-user folder's lock, the marker check and Init, as
  // start-up does.
  void StartGame();

  static std::string ReadText(const std::string& path);
  static void WriteText(const std::string& path, const std::string& text);
  static bool Exists(const std::string& path);
  // Queues one event for the game's event drain, as the window would.
  static void Post(int id, int data = 0, int x = 0, int y = 0);
  // Empties the event queue whole.
  static void DrainEvents();

  std::string home_;       // $XDG_DATA_HOME
  std::string data_;       // data folder, ending in "/"
  std::string user_;       // the per-user folder, ending in "/"
  std::vector<std::string> alerts_;
  TGameLinks links_;  // the lower folders answered by the game object, as in the program
};
