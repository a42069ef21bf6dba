/*
 * Builds and takes down the surroundings of each core test: temporary folders, a recorded alert
 * hook and an empty event queue. SetUp only prepares these. A test then calls MakeGame or
 * StartGame, and TearDown destroys the game before deleting the folders it worked in.
 */
#include "tests/core/core_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <stdlib.h>

#include "common/errors.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/io/folders.h"
#include "platform/window/events.h"
#include "platform/window/keycodes.h"
#include "tests/support/test_display.h"

namespace {

// Folders this fixture removes itself: the death tests' children end through
// the game's own exit, which must not take the parent's folders with it.
std::string OwnTempDir(const std::string& tag) {
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy. A
  // failure comes back as an empty string.
  std::string pattern = (std::filesystem::temp_directory_path() / ("tarnwick-" + tag + "-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

void CoreFixture::SetUp() {
  home_ = OwnTempDir("core-home");
  data_ = OwnTempDir("core-data") + "/";
  ASSERT_FALSE(home_.empty());
  // Set before any game object exists, because the per-user folder is chosen from it in MakeGame.
  setenv("XDG_DATA_HOME", home_.c_str(), 1);
  std::filesystem::create_directories(data_ + "data");
  plat::SetDataFolder(data_);
  // Repeats the sub path that MakeGame passes on, so the two must change together.
  user_ = home_ + "/Quillmere Games/Tarnwick/";
  GameAlert = [this](const std::string&, const std::string& text) { alerts_.push_back(text); };
  ccGraphicalErrors = 0;
  DebugInt = 0;
  DrainEvents();
  FlushKeys();
}

void CoreFixture::TearDown() {
  Game.reset();
  std::error_code ec;
  // A test may have taken away write access, and without it the folder's contents could not be
  // deleted. The error code keeps clean-up from throwing.
  std::filesystem::permissions(data_ + "data", std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(home_, ec);
  std::filesystem::remove_all(data_, ec);
  plat::SetDataFolder("");
  DrainEvents();
}

void CoreFixture::DrainEvents() {
  // The keys a test left held are let go of, and a flush keeps the releases
  // of keys and buttons: each test starts empty.
  for (int key = 0; key < plat::kKeyCodes; ++key)
    if (plat::KeyHeld(key)) Post(plat::EVENT_KEYUP, key);
  for (plat::TEvent ev; plat::TakeQueuedEvent(ev);) {
  }
}

void CoreFixture::MakeGame() {
  Game = std::make_unique<TQuillmereGame>();
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
}

void CoreFixture::StartGame() {
  MakeGame();
  // A failed assertion leaves only this function, so the calling test carries on without Init.
  ASSERT_EQ(Game->HoldUserFolder(), TUserFolderHold::Guarded);
  Game->CheckGoodExit();
  Game->Init(0, 0);
}

// A file that cannot be opened reads as empty text, which lets a caller append to a log that does
// not exist yet.
std::string CoreFixture::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void CoreFixture::WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool CoreFixture::Exists(const std::string& path) { return std::filesystem::exists(path); }

void CoreFixture::Post(int id, int data, int x, int y) {
  plat::TEvent ev;
  ev.id = id;
  ev.data = data;
  ev.x = x;
  ev.y = y;
  plat::PostEvent(ev);
}
