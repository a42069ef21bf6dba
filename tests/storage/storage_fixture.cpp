/*
 * Gives each storage test a temporary home folder with a real game object and text table on top of
 * it, and removes it all afterwards. SetUp points the data folders at the test locations before it
 * creates Game, then takes the paths and the text table from Game, so that order matters. The
 * helpers work on the disk directly, which lets tests check results without the storage code.
 * WriteFailure makes writes fail for as long as it lives.
 */
#include "tests/storage/storage_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "core/game.h"
#include "platform/io/folders.h"
#include "storage/profiles.h"
#include "tests/support/test_display.h"
#include "ui/gametext.h"

namespace fs = std::filesystem;

void StorageFixture::SetUp() {
  home_ = testsupport::MakeTempDir("storage");
  // A fatal failure here leaves SetUp and skips the test body, so nothing runs against an empty
  // home path.
  ASSERT_FALSE(home_.empty());
  setenv("XDG_DATA_HOME", home_.c_str(), 1);
  plat::SetDataFolder(testsupport::BuildDir());
  ccGraphicalErrors = 0;
  GameAlert = [](const std::string&, const std::string&) {};
  Game = std::make_unique<TQuillmereGame>();
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
  Game->CheckGoodExit();
  Game->Init(0, 0);
  user_ = Game->SubPath;
  profile_ = Game->ProfilePath;
  fs::create_directories(profile_);
  GameTextPath = Game->TextPath;
  GameText = TGameText::Create("gametext.txt");
}

void StorageFixture::TearDown() {
  currentProfile.reset();
  GameText.reset();
  Game.reset();
  std::error_code ec;
  fs::remove_all(home_, ec);
}

// A missing file reads as an empty string, so use Exists where the difference matters.
std::string StorageFixture::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void StorageFixture::Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool StorageFixture::Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::vector<std::string> StorageFixture::Tree(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_directory()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> StorageFixture::TemporaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

bool StorageFixture::AnyWorldWritable(const std::string& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st;
    // Links are skipped because their own mode bits usually grant everything and say nothing about
    // the target.
    if (lstat(entry.path().c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH)) return true;
  }
  return false;
}

WriteFailure::WriteFailure(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &old_);
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
  rlimit limited = old_;
  // Lowering the soft limit alone lets the destructor raise it again without special rights.
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
}

WriteFailure::~WriteFailure() {
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}
