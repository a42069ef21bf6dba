#pragma once
// A started game object (settings file, per-user and profile folders) over
// the built data folder, with the text table loaded, in a private
// $XDG_DATA_HOME; and the helpers the player-file tests share.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/game.h"

class StorageFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string Read(const std::string& path);
  static void Write(const std::string& path, const std::string& bytes);
  static bool Exists(const std::string& path);
  // Every entry below the folder, relative to it, sorted ("a/", "a/b.dat").
  static std::vector<std::string> Tree(const std::string& folder);
  // Names in the folder that look like the atomic writer's temporary files.
  static std::vector<std::string> TemporaryFiles(const std::string& folder);
  // True when a file or folder below the folder is writable by everyone.
  static bool AnyWorldWritable(const std::string& folder);

  TGameLinks links_;     // the lower folders answered by the game object, as in the program
  std::string home_;     // $XDG_DATA_HOME
  std::string user_;     // the per-user folder, ending in "/"
  std::string profile_;  // Game->ProfilePath
};

// While it lives, writing more than `bytes` bytes into any file fails (as a
// full disk does), whoever runs the test: root ignores permissions but not
// this limit.
class WriteFailure {
 public:
  explicit WriteFailure(rlim_t bytes = 0);
  ~WriteFailure();
  WriteFailure(const WriteFailure&) = delete;
  WriteFailure& operator=(const WriteFailure&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};
