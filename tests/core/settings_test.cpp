// The settings file, the per-user folders and the crash recovery markers.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>

#include "common/errors.h"
#include "core/game.h"
#include "platform/sound/sound.h"
#include "tests/core/core_fixture.h"

namespace {

// Runs the settings code against real files in the fixture's per-user and data folders. Tests
// plant an ini file, shipped defaults or marker files, start the game, then check both its fields
// and the bytes it left on disk. Most use StartGame; the recovery tests take the start apart into
// MakeGame, HoldUserFolder, CheckGoodExit and Init, so they can look at the disk or fill it
// between steps. CrLfLines and ValueOf take the written ini apart, and the list below fixes which
// keys it holds and in what order.
const char* const kKeys[] = {"VERSION NO", "FULL SCREEN", "SOUND", "MUSIC", "SPEECH", "SOUND VOLUME",
                             "MUSIC VOLUME", "SPEECH VOLUME", "FADE", "PARTICLES", "PORTAL SPLASH",
                             "PORTAL SPLASH2", "INTRO", "VSYNC", "DRIVER", "SOUND DRIVER",
                             "FULL SCREEN PROCESS PRIORITY", "FULL SCREEN THREAD PRIORITY",
                             "WINDOWED PROCESS PRIORITY", "WINDOWED THREAD PRIORITY", "PROFILE NAME",
                             "REGION", "SUB-REGION"};

// A remainder without CR LF comes back marked, so a missing line end fails the comparison instead
// of passing unseen: "A=1\r\nB=2" gives "A=1" and "<no CR LF>B=2". Text that ends in CR LF adds no
// empty last line.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The "=" is part of the match, so "SOUND" does not find "SOUND VOLUME=70". A key with nothing
// after it gives "", which stays distinct from a key that is absent.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& key) {
  for (const auto& l : lines)
    if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
  return "<missing>";
}

class SettingsTest : public CoreFixture {};

TEST_F(SettingsTest, FirstStartCreatesTheFoldersAndAllTwentyThreeKeys) {
  StartGame();
  EXPECT_EQ(Game->SubPath, user_);
  EXPECT_EQ(Game->ProfilePath, user_ + "profiles/");
  EXPECT_TRUE(std::filesystem::is_directory(user_ + "profiles"));
  EXPECT_EQ(Game->DataPrefix, data_);
  EXPECT_EQ(Game->ImagePath, data_ + "data/graphics/");
  EXPECT_EQ(Game->LevelsPath, data_ + "data/levels/");

  const auto lines = CrLfLines(ReadText(user_ + "Tarnwick.ini"));
  // Must stop the test on a mismatch: the loop indexes kKeys by line number and would run past its
  // end if the file had extra lines.
  ASSERT_EQ(lines.size(), std::size(kKeys));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), kKeys[i]) << "line " << i;
  EXPECT_EQ(lines[0], "VERSION NO=0.1");
  const std::string driver = ValueOf(lines, "SOUND DRIVER");
  // Either driver may be chosen, but the file and the running game must name the same one.
  EXPECT_TRUE(driver == "OpenAL" || driver == "None") << driver;
  EXPECT_EQ(Game->SoundDriver, driver);
  EXPECT_EQ(DebugInt, 9);

  // Nothing the game makes is writable by other users.
  for (const std::string& p : std::vector<std::string>{user_, user_ + "profiles", user_ + "Tarnwick.ini", home_ + "/Quillmere Games"}) {
    struct stat st {};
    // Has to be an ASSERT: st starts zeroed, so after a failed stat the permission check below
    // would pass on no data.
    ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << p;
  }
}

TEST_F(SettingsTest, UnderUmaskZeroTheFilesAndFoldersStayPrivateAndACrashedWritersLeftoversGo) {
  // With nothing masked, the modes on disk are exactly those the game asked for. The mask belongs
  // to the whole process, so it is put back once the files are made.
  const mode_t saved = umask(0);
  StartGame();
  TGame::MakeGoodExit();
  umask(saved);
  const struct {
    std::string path;
    mode_t mode;
  } made[] = {
      {home_ + "/Quillmere Games", 0755}, {user_, 0755},
      {user_ + "profiles", 0755},         {user_ + "Tarnwick.ini", 0644},
      {user_ + "goodexit.dat", 0644},
  };
  for (const auto& m : made) {
    struct stat st {};
    ASSERT_EQ(stat(m.path.c_str(), &st), 0) << m.path;
    // 07777 drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, m.mode) << m.path;
  }

  // A write killed before its rename left a hidden temporary file; the next
  // start removes it, and keeps a running writer's and the player's own files.
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  // _exit leaves without running the exit handlers or flushing the buffers copied from the test
  // process.
  if (gone == 0) _exit(0);
  // Reaping the child matters: until then it is a zombie and its process id still counts as
  // existing.
  waitpid(gone, nullptr, 0);
  const std::string stale[] = {user_ + ".Tarnwick.ini.tmp" + std::to_string(gone) + "-0",
                               user_ + "profiles/.Anna.dat.tmp" + std::to_string(gone) + "-4"};
  // The parent process is still running, so a temporary file bearing its id belongs to a live
  // writer.
  const std::string kept[] = {user_ + ".Tarnwick.ini.tmp" + std::to_string(getppid()) + "-0",
                              user_ + "profiles/Anna.dat"};
  for (const auto& p : stale) WriteText(p, "half");
  for (const auto& p : kept) WriteText(p, "whole");
  Game.reset();
  StartGame();
  for (const auto& p : stale) EXPECT_FALSE(Exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(Exists(p)) << p;
}

TEST_F(SettingsTest, ShippedDefaultsAreTakenAsReadAndRewrittenInOrder) {
  // Mixes what the reader has to accept: a lower-case key, LF and CR LF ends, a last line with no
  // end, a number with a leading blank and trailing letter (" 70x" is 70), a word for a number
  // ("abc" is 0), hexadecimal ($1F is 16 + 15 = 31) and binary (%101 is 4 + 1 = 5).
  WriteText(data_ + "data/default.ini",
            "version no=0.0\nmusic volume= 70x\r\nFULL SCREEN=abc\nSOUND VOLUME=150\nSPEECH VOLUME=-5\n"
            "EXTRA=1\nSOUND DRIVER=FreeAudio\nPROFILE NAME=Anna Lee\nPARTICLES=$1F\nREGION=%101");
  StartGame();
  EXPECT_EQ(Game->VersionNumber, "0.0");
  EXPECT_EQ(Game->MusicVolume, 70);
  EXPECT_EQ(Game->FullScreen, 0);
  EXPECT_EQ(Game->SoundVolume, 150);  // no range test on reading
  EXPECT_EQ(Game->SpeechVolume, -5);
  EXPECT_EQ(Game->Particles, 31);
  EXPECT_EQ(Game->Region, 5);
  EXPECT_EQ(Game->ProfileName, "Anna Lee");

  const auto lines = CrLfLines(ReadText(user_ + "Tarnwick.ini"));
  ASSERT_EQ(lines.size(), std::size(kKeys));
  // The game goes on holding the "0.0" it read, while the file is written with the current
  // version.
  EXPECT_EQ(lines[0], "VERSION NO=0.1");
  EXPECT_EQ(ValueOf(lines, "MUSIC VOLUME"), "70");
  // The file is rewritten from the fixed key list, so an unknown key does not survive a start.
  EXPECT_EQ(ValueOf(lines, "EXTRA"), "<missing>");
  EXPECT_NE(ValueOf(lines, "SOUND DRIVER"), "FreeAudio");
  EXPECT_EQ(ValueOf(lines, "PROFILE NAME"), "Anna Lee");
}

TEST_F(SettingsTest, AProfileNameThatIsNoSafeFileNameCountsAsEmpty) {
  // The last name is refused for its eleven characters; "Anna Lee", with eight, is accepted in the
  // test above.
  for (const std::string& bad : std::vector<std::string>{"../x", "a/b", "a\\b", ".hidden", " bob", "bob ", "a\x01z", "Elevenchars"}) {
    std::filesystem::remove_all(home_ + "/Quillmere Games");
    WriteText(user_ + "Tarnwick.ini", "PROFILE NAME=" + bad + "\r\n");
    StartGame();
    EXPECT_EQ(Game->ProfileName, "") << bad;
    EXPECT_EQ(Game->ProfilePath, user_ + "profiles/");
  }
}

// Remembers the last volume the game gave it.
class VolumeChannel : public TChannel {
 public:
  void SetVolume(float volume) override { last = volume; }
  // Starts outside the range 0 to 1, so a channel that was never given a volume cannot pass for
  // one set to 0.
  float last = -1;
};

TEST_F(SettingsTest, AVolumeReadOutOfRangeReachesTheOutputHeldToOne) {
  WriteText(user_ + "Tarnwick.ini", "MUSIC VOLUME=150\r\nSPEECH VOLUME=-20\r\n");
  StartGame();
  EXPECT_EQ(Game->MusicVolume, 150);
  auto music = std::make_shared<VolumeChannel>();
  auto speech = std::make_shared<VolumeChannel>();
  Game->SpeechChannel = speech;
  // The music channel goes in through Init, while the speech channel is picked up from Game.
  // Finish brings the fade to its end without waiting for ticks.
  Game->GameFade.Init(FADE_SPEED, 0, music, 0, 0, nullptr);
  Game->GameFade.Finish();
  EXPECT_FLOAT_EQ(music->last, 1.0f);
  EXPECT_FLOAT_EQ(speech->last, 0.0f);
}

TEST_F(SettingsTest, IniUpdateSavesAndMarksTheChange) {
  StartGame();
  Game->MusicSetVolume(150, 0);  // set operations clamp, and save only when asked
  EXPECT_EQ(Game->MusicVolume, 100);
  EXPECT_FALSE(Exists(user_ + "inichanged.dat"));
  // 100 - 30 = 70 shows that the clamped volume was the one stored; counting from 150 would give
  // 120.
  Game->MusicChangeVolume(-30);
  EXPECT_TRUE(Exists(user_ + "inichanged.dat"));
  EXPECT_EQ(ValueOf(CrLfLines(ReadText(user_ + "Tarnwick.ini")), "MUSIC VOLUME"), "70");
}

// The recovery at start, one row per way the previous run can have ended and
// the defaults can be found. A restore that cannot be made leaves the
// player's settings as they were and keeps its marker for the next start.
struct MarkerCase {
  // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* what;
  bool goodExit, iniChanged;
  // ReadOnly defaults can still be read; only writing to them or to their folder is refused.
  enum { Present, ReadOnly, Missing } defaults;
  bool fullDisk;  // no file can grow while the markers are checked
  bool restored, alert, markerKept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in MarkerCase's namespace.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.what; }

class MarkerTest : public CoreFixture, public ::testing::WithParamInterface<MarkerCase> {};

// Writes fail for want of room, as on a full disk, while it lives: no file of
// this process can grow past a byte (root included), and the signal that
// would end the process for it is ignored, so the write itself fails.
class TFullDisk {
 public:
  TFullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit full = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    full.rlim_cur = 1;
    // Comes before the limit is set, so no write can meet the limit while the signal still kills
    // the process. The destructor undoes the two in reverse order for the same reason.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~TFullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  // A copy's destructor would lift the limit while the first object still lives.
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

TEST_P(MarkerTest, StartRecoversOrKeepsTheSettings) {
  const MarkerCase c = GetParam();
  const std::string settings = user_ + "Tarnwick.ini";
  const std::string old = "MUSIC VOLUME=10\r\nPROFILE NAME=Bob\r\n";
  WriteText(settings, old);
  if (c.goodExit) WriteText(user_ + "goodexit.dat", "");
  if (c.iniChanged) WriteText(user_ + "inichanged.dat", "");
  const std::string defaults = data_ + "data/default.ini";
  if (c.defaults != MarkerCase::Missing)
    WriteText(defaults, "MUSIC VOLUME=77\nPROFILE NAME=Default\nSOUND=0\n");
  if (c.defaults == MarkerCase::ReadOnly) {
    std::filesystem::permissions(defaults, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    // Without write permission on the folder, no file can be made or replaced in it either. Owner
    // execute stays, as it is needed to reach the files inside.
    std::filesystem::permissions(data_ + "data", std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
  }

  MakeGame();
  ASSERT_EQ(Game->HoldUserFolder(), TUserFolderHold::Guarded);
  {
    // The inner block confines the full disk to CheckGoodExit: Init below has room to write again.
    std::optional<TFullDisk> full;
    if (c.fullDisk) full.emplace();
    Game->CheckGoodExit();
  }
  // Holds for every row: a marker left over would vouch for the coming run even if that one
  // crashed.
  EXPECT_FALSE(Exists(user_ + "goodexit.dat"));
  EXPECT_EQ(Exists(user_ + "inichanged.dat"), c.markerKept);
  EXPECT_EQ(alerts_.size(), c.alert ? 1u : 0u);
  if (c.alert) {
    EXPECT_EQ(alerts_.at(0), "Default ini file restored!");
  }
  // A restore takes the defaults' values and line order but keeps the player's own PROFILE NAME,
  // and turns LF into CR LF. Without a restore the old bytes must be untouched.
  EXPECT_EQ(ReadText(settings), c.restored ? "MUSIC VOLUME=77\r\nPROFILE NAME=Bob\r\nSOUND=0\r\n" : old);
  // On a full disk the log cannot grow either, so its text is checked only where writing was
  // possible.
  if (c.markerKept && !c.fullDisk) {
    EXPECT_NE(ReadText(user_ + "log.txt").find("Default settings not restored"), std::string::npos)
        << ReadText(user_ + "log.txt");
  }

  Game->Init(0, 0);
  EXPECT_EQ(Game->MusicVolume, c.restored ? 77 : 10);
  EXPECT_EQ(Game->ProfileName, "Bob");
  std::filesystem::permissions(data_ + "data", std::filesystem::perms::owner_all);
}

// The values follow the order of MarkerCase's fields. A restore needs both a changed ini and no
// good exit; "Neither" shows that a missing good exit alone does not set it off.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    ::testing::Values(
        MarkerCase{"GoodExitAndChange", true, true, MarkerCase::Present, false, false, false, false},
        MarkerCase{"GoodExitOnly", true, false, MarkerCase::Present, false, false, false, false},
        MarkerCase{"ChangeWithoutGoodExit", false, true, MarkerCase::Present, false, true, true, false},
        MarkerCase{"Neither", false, false, MarkerCase::Present, false, false, false, false},
        MarkerCase{"ReadOnlyDefaults", false, true, MarkerCase::ReadOnly, false, true, true, false},
        MarkerCase{"MissingDefaults", false, true, MarkerCase::Missing, false, false, false, true},
        MarkerCase{"FullDisk", false, true, MarkerCase::Present, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

// The start after such a failed restore, the disk still full: the settings
// file cannot be saved and the start ends on that, the player's name kept.
TEST_F(SettingsTest, ACrashRecoveryOnAFullDiskEndsWithTheSettingsAsTheyWere) {
  const std::string settings = user_ + "Tarnwick.ini";
  const std::string old = "SOUND VOLUME=100\r\nFADE=0\r\nPROFILE NAME=Bob\r\n";
  WriteText(settings, old);
  WriteText(user_ + "inichanged.dat", "");
  WriteText(data_ + "data/default.ini", "SOUND VOLUME=50\r\nFADE=1\r\nPROFILE NAME=\r\n");
  MakeGame();
  ASSERT_EQ(Game->HoldUserFolder(), TUserFolderHold::Guarded);
  {
    TFullDisk full;
    Game->CheckGoodExit();
    EXPECT_THROW(Game->Init(0, 0), TIniSaveError);
  }
  // Two attempts to write have failed by now, so neither may cut the existing file short before
  // its new content is complete.
  EXPECT_EQ(ReadText(settings), old);
  // Counts this one text rather than asking for no alerts at all, since the failed save may raise
  // its own.
  EXPECT_EQ(std::count(alerts_.begin(), alerts_.end(), "Default ini file restored!"), 0);
}

TEST_F(SettingsTest, ProfileFolderQueriesLookAtPlayerFilesOnly) {
  StartGame();
  const std::string p = Game->ProfilePath;
  // Near misses: a longer extension, an upper-case one, and an extension with no name before it.
  // The folder must tell case apart, as "anna.dat" joins "anna.DAT" below.
  for (const char* f : {"klondike.hsdat", "anna.DAT", ".dat"}) WriteText(p + f, "x");
  EXPECT_EQ(Game->ProfileFolderInUse(), 0);
  WriteText(p + "anna.dat", "x");
  EXPECT_EQ(Game->ProfileFolderInUse(), 1);
  Game->DeleteAllProfiles();
  EXPECT_FALSE(Exists(p + "anna.dat"));
  // Deleting reaches further than the query: ".dat" does not count as a profile in use, yet it is
  // removed.
  EXPECT_FALSE(Exists(p + ".dat"));
  EXPECT_TRUE(Exists(p + "anna.DAT"));
  EXPECT_TRUE(Exists(p + "klondike.hsdat"));
}

}  // namespace
