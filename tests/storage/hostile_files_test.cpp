// Player files that are no files: a FIFO, a folder or a file far larger than
// any real one in place of each kind of player file. Each is refused with its
// reader's message, never waited on, and left exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>

#include "core/game.h"
#include "storage/gameconfig.h"
#include "storage/levelrecords.h"
#include "storage/profiles.h"
#include "storage/solitairehighscorelist.h"
#include "tests/storage/storage_fixture.h"

namespace fs = std::filesystem;

namespace {

enum class THostile { Fifo, Folder, Huge };

const char* Name(THostile kind) {
  return kind == THostile::Fifo ? "a FIFO" : kind == THostile::Folder ? "a folder" : "a 100 MB file";
}

constexpr off_t kHugeBytes = off_t{100} << 20;

void Make(THostile kind, const std::string& path) {
  switch (kind) {
    case THostile::Fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
      break;
    case THostile::Folder:
      ASSERT_TRUE(fs::create_directory(path)) << path;
      break;
    case THostile::Huge: {
      // Sparse: the size of 100 MB of entries, lines or settings, written in no time.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0) << path;
      ASSERT_EQ(::ftruncate(fd, kHugeBytes), 0);
      ::close(fd);
      break;
    }
  }
}

// The entry is still what Make made of it.
void ExpectLeftAlone(THostile kind, const std::string& path) {
  struct stat st;
  ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path << " is gone";
  if (kind == THostile::Fifo) {
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << path;
  }
  if (kind == THostile::Folder) {
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
  }
  if (kind == THostile::Huge) {
    EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
    EXPECT_EQ(st.st_size, kHugeBytes) << path;
  }
}

// Runs a reader that must not wait on a FIFO. Should it block all the same
// (in open(), for a writer), the FIFO's other end is opened to free it, and
// the test fails instead of hanging.
template <class F>
auto WithoutHanging(const std::string& path, F read) {
  auto running = std::async(std::launch::async, read);
  if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the reader waited on " << path;
    while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  return running.get();
}

class HostileFilesTest : public StorageFixture {
 protected:
  void TearDown() override {
    ConfigIni.FileName.clear();
    ConfigIni.Clear();
    ConfigIni.LeftAlone = false;
    StorageFixture::TearDown();
  }

  struct TReaderCase {
    const char* what;
    std::string path;
    // Reads the file as the game does: the message, "" when it was taken.
    std::function<std::string()> read;
  };

  std::vector<TReaderCase> Readers() {
    return {
        {"a high-score table", profile_ + "matching.hsdat",
         [] {
           TSolitaireHighScoreList table;
           table.Create("matching", 10);
           const TResult<> loaded = table.Load();
           EXPECT_TRUE(table.Entries.empty());
           return loaded.error();
         }},
        {"a completion record", profile_ + "Acems.ini",
         [this] {
           TIniFile record;
           const TResult<> read = qmCreateCompletedIniFileObject(profile_ + "Acems", record);
           EXPECT_TRUE(record.Lines.empty());
           // Nor does a completed level write over it.
           const TResult<> marked = qmAddLevelAsCompleted(profile_ + "Acems", "007", "1");
           EXPECT_FALSE(marked.has_value());
           return read.error();
         }},
        {"a profile", profile_ + "Ace.dat",
         [] {
           auto profile = TProfile::Create("Ace");
           return profile->Load().error();
         }},
        {"config.ini", user_ + "config.ini",
         [this] {
           TConfigValues values{1, 1};
           const TResult<> read = ConfigIniRead(user_, values);
           EXPECT_EQ(read.failure().Code, kConfigLeftAlone);
           EXPECT_EQ(values.ShowTimer, 1);
           // Nor does the end of the program write over it.
           values.FirstRun = 0;
           EXPECT_TRUE(ConfigIniUpdate(values).has_value());
           return read.error();
         }},
        {"the settings file", user_ + "Other.ini",
         [this] {
           TIniFile settings;
           settings.FileName = user_ + "Other";
           settings.Add("Sound", "1");
           const int loaded = settings.Load();
           EXPECT_EQ(settings.Find("Sound")->Value, "1");
           EXPECT_EQ(settings.Save(), 0);
           return loaded == 1 ? std::string("left alone") : std::string();
         }},
    };
  }
};

TEST_F(HostileFilesTest, EveryPlayerFileThatIsNoFileOrFarTooLargeIsRefusedAndLeftAlone) {
  for (THostile kind : {THostile::Fifo, THostile::Folder, THostile::Huge}) {
    for (const TReaderCase& reader : Readers()) {
      SCOPED_TRACE(std::string(reader.what) + " that is " + Name(kind));
      Make(kind, reader.path);
      const auto started = std::chrono::steady_clock::now();
      const std::string message = WithoutHanging(reader.path, reader.read);
      const auto took =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      EXPECT_FALSE(message.empty()) << "taken as a file";
      if (std::string(reader.what) != "the settings file") {  // which reports through its caller
        EXPECT_NE(message.find(reader.path), std::string::npos) << message;
      }
      ExpectLeftAlone(kind, reader.path);
      std::printf("%s that is %s: refused in %lld ms\n", reader.what, Name(kind),
                  static_cast<long long>(took.count()));
      std::error_code ec;
      fs::remove_all(reader.path, ec);
    }
  }
}

TEST_F(HostileFilesTest, AHighScoreTableKeepsOnlyTheEntriesItHolds) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) {
    for (char c : "name" + std::to_string(i)) bytes.push_back(static_cast<char>(c + TSolitaireHighScoreList::NameOffset));
    bytes.push_back('\0');
    const int32_t score = 5000 - i;
    bytes.append(reinterpret_cast<const char*>(&score), 4);
  }
  Write(profile_ + "matching.hsdat", bytes);
  TSolitaireHighScoreList table;
  table.Create("matching", 10);
  ASSERT_TRUE(table.Load().has_value());
  ASSERT_EQ(table.Entries.size(), 10u);
  EXPECT_EQ(table.Entries.front().score, 5000);
  EXPECT_EQ(table.Entries.back().score, 4991);
}

}  // namespace
