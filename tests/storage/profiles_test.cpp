// Players: the profile file, the player list, the current player, the name
// check of the name prompt, deleting, and the framework's profile format.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game.h"
#include "platform/io/stream.h"
#include "storage/profiles.h"
#include "tests/storage/storage_fixture.h"
#include "ui/gametext.h"

namespace fs = std::filesystem;

namespace {

// The length is passed explicitly because a plain C string would end at the first zero byte and
// leave one byte instead of four.
const std::string kOne("\x01\0\0\0", 4);

using ProfilesTest = StorageFixture;

TEST_F(ProfilesTest, CreatingAPlayerWritesItsFileAndRemembersIt) {
  ASSERT_TRUE(CreateProfile("Ace").has_value());
  // The game's own player file is just these four bytes, unlike the 440-byte layout that TProfile
  // writes in the tests further down.
  EXPECT_EQ(Read(profile_ + "Ace.dat"), kOne);
  EXPECT_EQ(Game->ProfileName, "Ace");
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->Name, "Ace");
  EXPECT_NE(Read(Game->SettingsFilePath()).find("PROFILE NAME=Ace\r\n"), std::string::npos);
  EXPECT_FALSE(AnyWorldWritable(home_));

  // The name prompt refuses it now, with the text of "Name Error".
  std::string error;
  EXPECT_EQ(CheckPlayerName("Ace", error), -1);
  EXPECT_EQ(error, GameText->FindString("Name Error"));
  EXPECT_EQ(CheckPlayerName("Bob", error), 1);
  // error still holds the refusal from the earlier call, so this also shows that an accepted name
  // clears it.
  EXPECT_EQ(error, "");
}

// The rejected names fail for different reasons: Ace.DAT has the wrong case, .dat has no name at
// all, .x.dat starts with a dot, and Elevenchars is eleven characters long.
TEST_F(ProfilesTest, OnlyRegularDatFilesOfValidNamesArePlayersInListingOrder) {
  for (const char* name : {"Cleo.dat", "Ace.dat", "Zoë.dat", "Ace.DAT", "Ace.dat.bak", ".dat", ".x.dat", "dat",
                           "ms.ini", "Elevenchars.dat"})
    Write(profile_ + name, kOne);
  // A folder and a link both carry a well-formed player file name, so their absence from the list
  // depends on the file type alone.
  fs::create_directories(profile_ + "Bob.dat");
  fs::create_symlink(profile_ + "Ace.dat", profile_ + "Link.dat");

  std::vector<std::string> expected;  // the order the folder listing gives
  // directory_iterator promises no particular order, so the expected names are collected from the
  // same kind of walk instead of being written out.
  for (const auto& entry : fs::directory_iterator(profile_)) {
    const std::string file = entry.path().filename().string();
    if (file == "Cleo.dat" || file == "Ace.dat" || file == "Zoë.dat") expected.push_back(file.substr(0, file.size() - 4));
  }
  EXPECT_EQ(ListPlayerNames(profile_), expected);
  EXPECT_TRUE(ListPlayerNames(profile_ + "missing/").empty());

  // Something at a player's path, whatever it is, blocks the name.
  std::string error;
  EXPECT_EQ(CheckPlayerName("Bob", error), -1);
  EXPECT_EQ(CheckPlayerName("Link", error), -1);
}

TEST_F(ProfilesTest, ARememberedPlayerWhoseFileWentIsCreatedAgain) {
  ASSERT_TRUE(CreateProfile("Ace").has_value());
  // Both outcomes are successes: 1 means the player's file was found, 0 means it was missing and
  // had to be written.
  EXPECT_EQ(LoadProfile().value(), 1);
  fs::remove(profile_ + "Ace.dat");
  const TResult<int> loaded = LoadProfile();
  EXPECT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded.value(), 0);
  EXPECT_EQ(Read(profile_ + "Ace.dat"), kOne);
}

TEST_F(ProfilesTest, FailedWritesKeepTheOldFileAndSayWhichFile) {
  ASSERT_TRUE(CreateProfile("Ace").has_value());
  // These bytes differ from what a save writes, so a save that truncated or replaced the file
  // before failing would show up in the checks below.
  Write(profile_ + "Ace.dat", "old");
  TResult<> saved;
  {
    WriteFailure full;
    saved = SaveProfile();
  }
  // The game's text leaves its quotation mark open, so the path and a closing quote complete the
  // message.
  EXPECT_EQ(saved.error(), GameText->FindString("Could Not Create File") + profile_ + "Ace.dat'");
  EXPECT_EQ(Read(profile_ + "Ace.dat"), "old");

  auto framework = TProfile::Create("Ace");
  {
    WriteFailure full;
    saved = framework->Save();
  }
  EXPECT_EQ(saved.error(), "Could not create file '" + profile_ + "Ace.dat'");
  EXPECT_EQ(Read(profile_ + "Ace.dat"), "old");
  EXPECT_TRUE(TemporaryFiles(profile_).empty());
}

TEST_F(ProfilesTest, DeletingAPlayerRemovesExactlyItsFileAndItsFourRecords) {
  // Deleting X takes X.dat and its ms, mc, ts and tc records. CustomDeleteProfile then takes
  // Xmms.ini but leaves Xm.dat, because it removes records and not the player file.
  for (const char* name : {"X.dat", "Xms.ini", "Xmc.ini", "Xts.ini", "Xtc.ini", "Xn.ini", "Xc.ini", "Xm.dat",
                           "Xmms.ini", "Xmc.dat"})
    Write(profile_ + name, "1");
  ASSERT_TRUE(DeletePlayer("X").has_value());
  ASSERT_TRUE(CustomDeleteProfile("Xm").has_value());  // player "Xm": its records only, not X's "Xmc.ini"
  EXPECT_EQ(Tree(profile_), (std::vector<std::string>{"Xc.ini", "Xm.dat", "Xmc.dat", "Xn.ini"}));
}

TEST_F(ProfilesTest, TheFrameworkProfileFileRoundTripsIn440Bytes) {
  auto profile = TProfile::Create("Ace");
  EXPECT_EQ(profile->CurrentLevel, 1);
  EXPECT_EQ(profile->LockedLevel, 2);
  EXPECT_EQ(profile->Lives, 3);
  profile->Score = -7;
  profile->Kills = 2147483647;
  profile->TimeTaken = 12.5;
  profile->Difficulty = 2;
  profile->HintsShown[99] = 1;
  ASSERT_TRUE(profile->Save().has_value());
  const std::string bytes = Read(profile_ + "Ace.dat");
  // The fixed fields take 40 bytes and the 100 hint flags take four bytes each: 40 + 400 = 440.
  ASSERT_EQ(bytes.size(), 440u);
  EXPECT_NE(bytes.substr(0, 4), std::string("\x01\0\0\0", 4));  // the level is stored with its offset

  TProfile back;
  // Load builds the file path from Name, so a default-constructed profile needs it set first.
  back.Name = "Ace";
  EXPECT_EQ(back.Load().value(), 1);
  EXPECT_EQ(back.CurrentLevel, 1);
  EXPECT_EQ(back.LockedLevel, 2);
  EXPECT_EQ(back.Score, -7);
  EXPECT_EQ(back.Lives, 3);
  EXPECT_EQ(back.Kills, 2147483647);
  EXPECT_EQ(back.TimeTaken, 12.5);
  EXPECT_EQ(back.Difficulty, 2);
  EXPECT_EQ(back.TipsFlag, 1);
  EXPECT_EQ(back.InstructionsFlag, 1);
  EXPECT_EQ(back.HintsShown[99], 1);
  EXPECT_EQ(back.HintsShown[0], 0);

  // A file that ends after three hint flags loads those three.
  Write(profile_ + "Ace.dat", bytes.substr(0, 40) + std::string("\x01\0\0\0\0\0\0\0\x01\0\0\0", 12));
  // The nines make stale values visible: flags 3 to 99 are not in the shortened file, and Load
  // must reset them to 0 instead of leaving them alone.
  back.HintsShown.fill(9);
  EXPECT_EQ(back.Load().value(), 1);
  EXPECT_EQ(back.HintsShown[0], 1);
  EXPECT_EQ(back.HintsShown[1], 0);
  EXPECT_EQ(back.HintsShown[2], 1);
  EXPECT_EQ(back.HintsShown[3], 0);
  EXPECT_EQ(back.HintsShown[99], 0);

  // A file cut inside the fixed fields is reported, not a crash.
  Write(profile_ + "Ace.dat", bytes.substr(0, 17));
  EXPECT_FALSE(back.Load().has_value());
}

TEST_F(ProfilesTest, ShowHintMarksOnceAndSavesWhenAsked) {
  auto profile = TProfile::Create("Ace");
  const TResult<int> first = profile->ShowHint(5, 1);
  EXPECT_EQ(first.value(), 1);
  ASSERT_TRUE(Exists(profile_ + "Ace.dat"));
  // With the file gone, a second save would create it again, which makes an unwanted write easy to
  // see.
  fs::remove(profile_ + "Ace.dat");
  EXPECT_EQ(profile->ShowHint(5, 1).value(), 0);
  EXPECT_FALSE(Exists(profile_ + "Ace.dat"));  // a hint already shown saves nothing
  // Valid hint numbers run from 0 to 99. A number on either side returns 0, the same answer as a
  // hint that was already shown.
  EXPECT_EQ(profile->ShowHint(100, 1).value(), 0);
  EXPECT_EQ(profile->ShowHint(-1, 0).value(), 0);

  // A missing file loads as 0 and is written.
  TProfile fresh;
  fresh.Init("Bob");
  EXPECT_EQ(fresh.Load().value(), 0);
  EXPECT_EQ(Read(profile_ + "Bob.dat").size(), 440u);
}

TEST_F(ProfilesTest, TheGameProfileSavesAndLoadsThroughItsHooks) {
  auto profile = QMProfile::Create("Ace");
  EXPECT_TRUE(profile->savedata);
  // The file does not exist here either, but unlike TProfile::Load this call reports 0 without
  // writing one, as the last check confirms.
  EXPECT_EQ(profile->Load().value(), 0);  // no hook: nothing read
  EXPECT_TRUE(profile->Save().has_value());
  EXPECT_FALSE(Exists(profile_ + "Ace.dat"));
}

}  // namespace
