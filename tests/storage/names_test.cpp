// The one name check every player path goes through.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/player_names.h"
#include "storage/levelrecords.h"
#include "storage/profiles.h"
#include "tests/storage/storage_fixture.h"

namespace {

using NamesTest = StorageFixture;

// Three functions judge a name and must agree on every row. The limit of ten counts characters,
// not bytes: ten É take 20 bytes and pass, while eleven are refused.
TEST_F(NamesTest, OnlySafeShortNamesArePlayerNames) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"Ace", true},         {"Zoë", true},          {"Anna Lee", true},    {"ÉÉÉÉÉÉÉÉÉÉ", true},
      {"", false},           {".", false},           {"..", false},         {".x", false},
      {"a/b", false},        {"a\\b", false},        {" Ace", false},       {"Ace ", false},
      {"A\tce", false},      {"A\x7F", false},       {"Elevenchars", false}, {"ÉÉÉÉÉÉÉÉÉÉÉ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << c.name;
    // A refused name gives an empty string instead of a path, so "a/b" never turns into
    // "/p/a/b.dat".
    EXPECT_EQ(PlayerFilePath("/p/", c.name, ".dat"), c.valid ? "/p/" + c.name + ".dat" : "") << c.name;
    std::string error;
    EXPECT_EQ(CheckPlayerName(c.name, error), c.valid ? 1 : -1) << c.name;
    EXPECT_EQ(error.empty(), c.valid) << c.name;
  }
}

TEST_F(NamesTest, ABadNameReadsWritesAndDeletesNothing) {
  // These two files lie where "../x" would lead from the profile folder, one as a player file and
  // one as a completion record, so a path built from that name would touch them.
  Write(user_ + "x.dat", "keep");
  Write(user_ + "xms.ini", "KEEP=1\r\n");
  // Taken after both files are written, so that a later difference can only come from the calls
  // under test.
  const std::vector<std::string> before = Tree(home_);

  for (const std::string& bad : std::vector<std::string>{"../x", "..", "a/b", std::string(11, 'a')}) {
    EXPECT_FALSE(CreateProfile(bad).has_value()) << bad;
    currentProfile = QMProfile::Create(bad);
    // SaveProfile takes no name, so the bad one can reach it only through currentProfile.
    currentProfile->SaveFunction = SaveProfile;
    currentProfile->LoadFunction = LoadProfile;
    EXPECT_FALSE(currentProfile->Load().has_value()) << bad;
    EXPECT_FALSE(SaveProfile().has_value()) << bad;
    EXPECT_FALSE(TProfile::Create(bad)->Save().has_value()) << bad;
    EXPECT_FALSE(DeletePlayer(bad).has_value()) << bad;
    EXPECT_FALSE(CustomDeleteProfile(bad).has_value()) << bad;
    EXPECT_EQ(CompletionRecordBase(bad, "ms"), "") << bad;
    // The record base of a bad name is empty, and marking a level against an empty base succeeds
    // without writing anything.
    EXPECT_TRUE(qmAddLevelAsCompleted(CompletionRecordBase(bad, "ms"), "007.layout", "1").has_value());
  }
  EXPECT_EQ(Tree(home_), before);
  EXPECT_EQ(Read(user_ + "x.dat"), "keep");
}

TEST_F(NamesTest, ARememberedNameThatClimbsOutOfTheProfileFolderIsNoPlayer) {
  Write(Game->SettingsFilePath(), "PROFILE NAME=../x\r\n");
  // A new game object stands in for the next start of the program. The settings file is written
  // first so that Init finds the remembered name in it.
  Game = std::make_unique<TQuillmereGame>();
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
  Game->CheckGoodExit();
  Game->Init(0, 0);
  EXPECT_EQ(Game->ProfileName, "");
  // What the title screen does with the remembered name.
  EXPECT_FALSE(CreateProfile(Game->ProfileName).has_value());
  // Each entry must lie under the game's own folder, and none may be an x.dat at any depth.
  for (const std::string& entry : Tree(home_))
    EXPECT_TRUE(entry.rfind("Quillmere Games/", 0) == 0 && entry.find("x.dat") == std::string::npos) << entry;
  EXPECT_FALSE(Exists(user_ + "x.dat"));
}

}  // namespace
