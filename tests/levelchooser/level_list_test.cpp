// The paged level chooser with a stub thumbnail maker: the folder scan and
// its order, page placing and turning, the keys at page edges, the mouse
// hit box, double clicks, labels, marks and where things are drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "core/game.h"
#include "core/qmmouse.h"
#include "platform/gfx/image.h"
#include "screens/levelthumbnails.h"
#include "tests/levelchooser/chooser_fixture.h"

namespace choosertest {
namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Character code order puts digits before capitals and capitals before small letters, and "10"
// before "9" because '1' sorts before '9'. The ending must match in case, and a name that is empty
// or starts with a blank is left out.
TEST_F(ChooserTest, TheScanListsMatchingRegularFilesInCharacterCodeOrder) {
  const std::string folder = Folder({"010.layout", "9.layout", "011.layout", "10.layout", "a.layout", "B.layout",
                                     "x.LAYOUT", "notes.txt", "twice.layout.bak", ".layout", " padded.layout"});
  // Both entries end in ".layout" but are not regular files themselves. The link is left out even
  // though its target, 010.layout, is listed.
  std::filesystem::create_directory(folder + "dir.layout");
  std::filesystem::create_symlink(folder + "010.layout", folder + "link.layout");
  auto list = QMLevelList::Create(folder, "layout", "", "Cards", "", 1, 7, 11, "P", Temp, 0, 0, 1, 190);
  list->Init();
  EXPECT_EQ(list->LevelList, (std::vector<std::string>{"010", "011", "10", "9", "B", "a"}));

  // A folder that cannot be opened lists nothing, and the chooser stays usable.
  auto missing = QMLevelList::Create(Temp + "nowhere/", "layout", "kept", "Cards", "", 1, 7, 11, "P", Temp, 0, 0,
                                     1, 190);
  missing->Init();
  missing->CreateImages(1);
  EXPECT_TRUE(missing->LevelList.empty());
  EXPECT_TRUE(missing->ImageList.empty());
  EXPECT_EQ(missing->CurrentLevel, "kept");
  EXPECT_FALSE(missing->CanStartLevel());
  // With no levels, page plus cell is no valid index, so neither the arrow nor the key may move
  // the position or look up a level.
  missing->MoveRight();
  h.PressKey(kRight);
  missing->ManageKeyboard();
  EXPECT_EQ(missing->CurrentPagePosition, 0);
}

TEST_F(ChooserTest, PagesArePlacedSoThatTheLastPageIsFull) {
  // A page holds eight cells and the last page starts at count minus eight. With 10 levels that is
  // index 2, so "009" (index 8) sits in cell 6 of page 2, while "008" (index 7) still fits on page
  // 0. An unknown name falls back to the first level.
  struct Case {
    int levels;
    std::string current;
    int page, cell;
  } cases[] = {
      {10, "010", 2, 7}, {10, "008", 0, 7}, {10, "009", 2, 6}, {10, "missing", 0, 0},
      {20, "011", 8, 2}, {20, "020", 12, 7}, {3, "003", 0, 2},
  };
  for (const Case& c : cases) {
    auto list = Chooser(Numbered(c.levels), c.current);
    EXPECT_EQ(list->CurrentPagePosition, c.page) << c.levels << " levels, " << c.current;
    EXPECT_EQ(list->CurrentLevelID, c.cell) << c.levels << " levels, " << c.current;
    EXPECT_EQ(list->CurrentLevel, list->LevelList[static_cast<size_t>(c.page + c.cell)]);
    EXPECT_EQ(list->ImageList.size(), static_cast<size_t>(std::min(c.levels, 8)));
  }
  auto list = Chooser(Numbered(10));
  // The argument is a list index. Index -1 stands for no level and gives the first page.
  EXPECT_EQ(list->CalculateCurrentPagePosition(-1), 0);
  EXPECT_EQ(list->CalculateCurrentPagePosition(9), 2);
}

TEST_F(ChooserTest, TheArrowsTurnWholePagesAndStopAtTheEnds) {
  // Going right, 0 + 8 = 8, then 16 is cut to 12, the last full page. Going left, 12 - 8 = 4, then
  // -4 is cut to 0. The way back therefore stops at 4 and not at 8.
  auto twenty = Chooser(Numbered(20));
  std::vector<int> pages;
  for (int i = 0; i < 3; ++i) twenty->MoveRight(), pages.push_back(twenty->CurrentPagePosition);
  for (int i = 0; i < 4; ++i) twenty->MoveLeft(), pages.push_back(twenty->CurrentPagePosition);
  EXPECT_EQ(pages, (std::vector<int>{8, 12, 12, 4, 0, 0, 0}));

  auto ten = Chooser(Numbered(10), "005");
  // Drops the paths noted while the chooser opened, so the count below belongs to the page turn
  // alone.
  MadeFor.clear();
  ten->MoveRight();
  EXPECT_EQ(ten->CurrentPagePosition, 2);
  EXPECT_EQ(ten->CurrentLevel, "003");
  EXPECT_EQ(ten->CurrentLevelID, 0);
  EXPECT_EQ(MadeFor.size(), 8u);  // the new page's thumbnails, no more
  ten->MoveLeft();
  EXPECT_EQ(ten->CurrentLevel, "001");
  // On the first page the left arrow keeps the page and selects its first level.
  ten->CurrentLevel = "004", ten->CurrentLevelID = 3;
  MadeFor.clear();
  ten->MoveLeft();
  EXPECT_EQ(ten->CurrentLevel, "001");
  EXPECT_TRUE(MadeFor.empty());
}

// Up and Down step by a row of four cells: from "002" (index 1) Down reaches index 5, "006". A
// step that would leave the list changes nothing.
TEST_F(ChooserTest, ArrowKeysMoveInTheGridAndAcrossPages) {
  struct Case {
    int levels;
    std::string from;
    int fromPage;  // -1: the page the chooser opens on
    int key;
    int page;
    std::string to;
  } cases[] = {
      {3, "003", -1, kRight, 0, "003"},   // nothing to the right
      {3, "001", -1, kDown, 0, "001"},    // index 4 is past the end
      {20, "002", -1, kDown, 0, "006"},   {20, "006", -1, kUp, 0, "002"},
      {20, "002", -1, kUp, 0, "002"},     {20, "004", -1, kRight, 0, "005"},
      {20, "008", -1, kRight, 8, "009"},  // from the last cell to the next page
      {20, "020", -1, kRight, 12, "020"}, // the last cell of the last page stays
      {20, "009", -1, kLeft, 0, "008"},   // a whole page back: the level before
      {20, "013", 12, kLeft, 4, "012"},   // from 12 back to 4: cell 7 is level 12
      {10, "003", 2, kLeft, 0, "008"},    // from 2 back to 0: cell 7 is not level 2
      {10, "001", -1, kLeft, 0, "001"},   // first page, cell 0
  };
  for (const Case& c : cases) {
    auto list = Chooser(Numbered(c.levels), c.from);
    // Pages can overlap, so a level may be shown on a page other than the one the chooser opens
    // on: "013" opens on page 8, but is also cell 0 of page 12. Page and cell are set together to
    // keep their sum at the level's index, then the images are rebuilt for that page.
    if (c.fromPage >= 0) {
      list->CurrentPagePosition = c.fromPage;
      list->CurrentLevelID = list->GetIndexOfLevelList(c.from) - c.fromPage;
      list->CreateImages(0);
    }
    h.PressKey(c.key);
    list->ManageKeyboard();
    h.ReleaseKey(c.key);
    EXPECT_EQ(list->CurrentPagePosition, c.page) << c.levels << " levels, " << c.from << ", key " << c.key;
    EXPECT_EQ(list->CurrentLevel, c.to) << c.levels << " levels, " << c.from << ", key " << c.key;
    EXPECT_EQ(list->CurrentLevel, list->LevelList[static_cast<size_t>(list->CurrentPagePosition +
                                                                      list->CurrentLevelID)]);
  }
}

// The second cell is centred on (300, 217) and reaches 80 pixels to each side and 50 up and down.
// A press outside leaves the opening selection, "001" in cell 0.
TEST_F(ChooserTest, APressInsideACellsBoxSelectsItEdgesIncluded) {
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      {220, 217, true}, {219, 217, false}, {380, 217, true}, {381, 217, false},
      {300, 167, true}, {300, 166, false}, {300, 267, true}, {300, 268, false},
  };
  for (const Case& c : cases) {
    auto list = Chooser(Numbered(10));
    h.OnTick = [&] { list->Manage(); };
    h.MoveMouse(c.x, c.y);
    h.PressLeft();
    h.Tick();
    h.ReleaseLeft();
    h.Tick(200);  // no double click with the next case
    EXPECT_EQ(list->CurrentLevel, c.inside ? "002" : "001") << c.x << ", " << c.y;
    EXPECT_EQ(list->CurrentLevelID, c.inside ? 1 : 0);
  }
}

TEST_F(ChooserTest, AHeldButtonSweepsTheSelectionAndADoubleClickStartsForOneTick) {
  auto list = Chooser(Numbered(10));
  h.OnTick = [&] { list->Manage(); };
  h.MoveMouse(100, 217);
  h.PressLeft();
  h.Tick();
  std::vector<std::string> seen;
  // No new press is made here: moving the held button over the second row is enough to select
  // cells 5, 6 and 7.
  for (int x : {300, 500, 700}) {
    h.MoveMouse(x, 360);
    h.Tick();
    seen.push_back(list->CurrentLevel);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"006", "007", "008"}));
  EXPECT_EQ(list->StartLevel, 0);
  h.ReleaseLeft();
  // The long pause keeps the next press from pairing with the earlier one as a double click.
  h.Tick(200);

  h.MoveMouse(500, 217);
  h.PressLeft();
  h.Tick();
  h.ReleaseLeft();
  h.Tick(10);
  h.PressLeft();
  h.Tick();
  EXPECT_EQ(list->StartLevel, 1);
  EXPECT_EQ(list->CurrentLevel, "003");
  EXPECT_TRUE(list->CanStartLevel());
  EXPECT_EQ(list->CurrentLevelPath(), list->FolderPath + "003.layout");
  // The button is still down on this tick, yet StartLevel drops back to 0, so a caller has to look
  // at it on the tick of the second press.
  h.Tick();
  EXPECT_EQ(list->StartLevel, 0);
}

TEST_F(ChooserTest, ALayoutThatCannotBeOpenedShowsAPlaceholderAndCannotBeStarted) {
  Unreadable = {"002"};
  auto list = Chooser(Numbered(3), "002");
  ASSERT_EQ(list->ImageList.size(), 3u);
  EXPECT_EQ(list->ImageList[1], LevelPlaceholderImage());
  // The stub counts 10 plus the list index, giving 10 and 12. The level without an image gets "0"
  // in its place, which keeps the list in step with ImageList.
  EXPECT_EQ(list->LevelSizeList, (std::vector<std::string>{"10", "0", "12"}));
  EXPECT_FALSE(list->CanStartLevel());
  h.OnTick = [&] { list->Manage(); };
  h.MoveMouse(300, 217);
  // Two presses this close together count as a double click on a readable level, so StartLevel
  // staying 0 comes from the level and not from the timing.
  for (int press = 0; press < 2; ++press) {
    h.PressLeft();
    h.Tick();
    h.ReleaseLeft();
    h.Tick(5);
  }
  EXPECT_EQ(list->CurrentLevel, "002");
  EXPECT_EQ(list->StartLevel, 0);
  // Changing the name is enough: CanStartLevel follows CurrentLevel, though CurrentLevelID is left
  // on the cell of "002".
  list->CurrentLevel = "003";
  EXPECT_TRUE(list->CanStartLevel());
}

TEST_F(ChooserTest, CellsDrawTheirLabelMarkAndTheSelectedLevelsCount) {
  {
    // The inner block closes the stream, so the record is complete on disk before the chooser
    // reads it. A level with the value 0 and a level with no entry both count as not completed.
    std::ofstream record(Temp + "Playerms.ini", std::ios::binary);
    record << "002=1\r\n007=0\r\n";
  }
  auto list = Chooser({"000", "002", "007", "010"}, "002");
  EXPECT_EQ(list->LevelCompletedList, (std::vector<std::string>{"0", "1", "0", "0"}));
  h.OnFrame = [&] { list->Draw(); };
  std::vector<std::string> labels;
  std::vector<float> labelY;
  std::string info;
  float infoY = 0;
  int checks = 0, highlights = 0;
  for (const auto& r : h.Frame()) {
    if (r.Op == plat::TDrawOp::Image && r.Image == Check.get()) {
      ++checks;
      // (300, 217) is the centre of the second cell, where "002" lies, so the mark stands 60
      // pixels left of it and 49 above.
      EXPECT_FLOAT_EQ(r.X, 300 - 60);
      EXPECT_FLOAT_EQ(r.Y, 217 - 49);
    }
    if (r.Op == plat::TDrawOp::Image && r.Image == LevelHighlight.get()) ++highlights;
    if (r.Op != plat::TDrawOp::Text || r.R != 255 || r.G != 255) continue;  // not the shadows
    if (r.Text.rfind("Cards", 0) == 0) {
      info = r.Text, infoY = r.Y;
    } else {
      if (!r.Text.empty()) labels.push_back(r.Text), labelY.push_back(r.Y);
    }
  }
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(highlights, 2);  // the picture and its glow
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "7", "10"}));  // "000" is labelled ""
  EXPECT_EQ(list->LevelLabel("000"), "");
  for (float y : labelY) EXPECT_FLOAT_EQ(y, 217 - 60);
  // "002" is at list index 1, so the stub's count for it is 10 + 1.
  EXPECT_EQ(info, "Cards: 11");
  EXPECT_FLOAT_EQ(infoY, 455);

  // A custom list keeps its names as they are.
  auto custom = Chooser({"007"}, "", 0);
  EXPECT_EQ(custom->LevelLabel("007"), "007");

  // No levels: the message, its last line at 250.
  auto empty = Chooser({});
  h.OnFrame = [&] { empty->Draw(); };
  std::vector<std::pair<std::string, float>> lines;
  for (const auto& r : h.Frame())
    if (r.Op == plat::TDrawOp::Text && r.R == 255) lines.emplace_back(r.Text, r.Y);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].first, "at all");
  EXPECT_FLOAT_EQ(lines[1].second, 250);
  EXPECT_FLOAT_EQ(lines[0].second, 225);
}

TEST_F(ChooserTest, ARecordNamedAfterAnUnsafePlayerNameIsNeitherReadNorWritten) {
  auto list = Chooser(Numbered(2));
  // The name is joined to Temp and given the ending ".ini", so this one would lead to the folder
  // above Temp.
  list->LevelCompletedFile = "../escapems";
  list->CreateImages(1);
  EXPECT_EQ(list->LevelCompletedList, (std::vector<std::string>{"0", "0"}));
  EXPECT_FALSE(std::filesystem::exists(Temp + "../escapems.ini"));
}

TEST_F(ChooserTest, TheRecordIsReadOncePerVisitAndNeverWritten) {
  {
    std::ofstream record(Temp + "Playerms.ini", std::ios::binary);
    record << "002=1\n013=1\n";
  }
  auto list = Chooser(Numbered(20));
  EXPECT_EQ(list->LevelCompletedList[1], "1");
  // Gone after the first page: the pages that follow still show the marks
  // read once, and nothing writes the record back.
  std::filesystem::remove(Temp + "Playerms.ini");
  // Level 13 has index 12 and the new page starts at 8, so its mark is in cell 4. The file is
  // already gone, so the "1" can come only from what was read before.
  list->MoveRight();
  EXPECT_EQ(list->LevelCompletedList[13 - 1 - list->CurrentPagePosition], "1");
  list->MoveLeft();
  EXPECT_EQ(list->LevelCompletedList[1], "1");
  EXPECT_FALSE(std::filesystem::exists(Temp + "Playerms.ini"));
  // A missing record is not made by a visit either.
  auto again = Chooser(Numbered(20));
  EXPECT_EQ(again->LevelCompletedList[1], "0");
  EXPECT_FALSE(std::filesystem::exists(Temp + "Playerms.ini"));
}

TEST_F(ChooserTest, ARecordThatCannotBeReadIsLoggedAndLeftAlone) {
  // The log is written under ccSubPath, so it is pointed at Temp for this test and put back before
  // the log is checked.
  const std::string saved = ccSubPath;
  ccSubPath = Temp;
  // A folder with the record's name exists but cannot be read as a file, which sets this case
  // apart from a missing record.
  std::filesystem::create_directory(Temp + "Playerms.ini");
  auto list = Chooser(Numbered(2));
  EXPECT_EQ(list->LevelCompletedList, (std::vector<std::string>{"0", "0"}));
  std::ifstream in(Temp + "log.txt", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ccSubPath = saved;
  EXPECT_NE(log.find("Could not read file '" + Temp + "Playerms.ini'"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_directory(Temp + "Playerms.ini"));
}

TEST_F(ChooserTest, AShippedLevelThatIsNoRegularFileIsFatalAPlayersIsLeftOut) {
  const std::string folder = Folder({"001.layout", "002.layout"});
  std::filesystem::create_directory(folder + "003.layout");
  const std::string fifo = folder + "004.layout";
  // Opening a named pipe for reading waits for a writer, so a scan that opened it to find out its
  // type would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_symlink(folder + "gone", folder + "005.layout");
  for (const char* bad : {"003", "004", "005"}) {
    SCOPED_TRACE(bad);
    // Each odd entry is moved into a fresh folder beside two good levels, so it has to cause the
    // error by itself.
    const std::string only = Folder({"001.layout", "002.layout"});
    std::filesystem::rename(folder + bad + ".layout", only + bad + ".layout");
    auto shipped = QMLevelList::Create(only, "layout", "", "Cards", "", 1, 7, 11, "P", Temp, 0, 0, 1, 190);
    // Init does the scan, so the flag must be set between Create and Init.
    shipped->ShippedLevels = true;
    const int graphical = ccGraphicalErrors;
    ccGraphicalErrors = 0;
    EXPECT_THROW(shipped->Init(), TRunTimeError);
    ccGraphicalErrors = graphical;
    // The player's own folder only lists the regular files.
    auto custom = QMLevelList::Create(only, "layout", "", "Cards", "", 1, 7, 11, "P", Temp, 0, 0, 1, 190);
    custom->Init();
    EXPECT_EQ(custom->LevelList, (std::vector<std::string>{"001", "002"}));
  }
}

}  // namespace
}  // namespace choosertest
