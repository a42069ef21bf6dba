/*
 * Sets up a level chooser over throwaway files. SetUp fills a temporary folder with plain button
 * pictures and silent sounds, points the game's paths at it and registers the bank pictures.
 * Chooser then writes a folder of small layouts and opens a list on it, with StubThumbnail
 * supplying the thumbnails. SetUp has to run first, because the later paths are built from Temp.
 */
#include "tests/levelchooser/chooser_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "tests/support/silent_wav.h"
#include "tests/support/test_display.h"

namespace choosertest {

namespace {

void Picture(const std::string& path, int w, int h) {
  TPixmap p(w, h);
  p.ClearPixels(plat::ARGB(255, 90, 120, 160));
  // A failed assertion returns from this helper only, so SetUp still goes on to the next picture.
  ASSERT_TRUE(plat::SavePixmapPNG(p, path));
}

std::shared_ptr<TImage> BankPicture(const std::string& name, int w, int h) {
  auto image = std::make_shared<TImage>(w, h);
  AddToImageBank(image, name, 1, nullptr);
  return image;
}

}  // namespace

void ChooserTest::SetUp() {
  Temp = testsupport::MakeTempDir("chooser") + "/";
  std::filesystem::create_directories(Temp + "menus");
  std::filesystem::create_directories(Temp + "sound");
  for (const char* name : {"arrowLeft", "arrowRight", "arrowLeftMO", "arrowRightMO"}) Picture(Temp + "menus/" + name + ".png", 60, 40);
  testsupport::WriteSilentWav(Temp + "sound/buttonMO.wav");
  testsupport::WriteSilentWav(Temp + "sound/buttonclick.wav");
  Game->MenuPath = Temp + "menus/";
  Game->SoundPath = Temp + "sound/";
  LevelBack = BankPicture("levelback", 180, 150);
  LevelHighlight = BankPicture("levelhighlight", 180, 150);
  Check = BankPicture("check", 32, 32);
  h.OnTick = nullptr;
  h.OnFrame = nullptr;
}

void ChooserTest::TearDown() {}

std::string ChooserTest::Folder(const std::vector<std::string>& files) {
  // Counts across all tests of the process, so two choosers in one test get levels1/ and levels2/
  // and never share files.
  static int made = 0;
  const std::string folder = Temp + "levels" + std::to_string(++made) + "/";
  std::filesystem::create_directories(folder);
  for (const std::string& file : files) {
    // Binary mode keeps the CR LF line ends exactly as written.
    std::ofstream out(folder + file, std::ios::binary);
    out << "Tarnwick Card Layout\r\n100,100,0\r\n";
  }
  return folder;
}

std::vector<std::string> ChooserTest::Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", i);
    names.emplace_back(name);
  }
  return names;
}

std::unique_ptr<QMLevelList> ChooserTest::Chooser(const std::vector<std::string>& names, const std::string& current,
                                                  int trim) {
  std::vector<std::string> files;
  for (const auto& name : names) files.push_back(name + ".layout");
  auto list = QMLevelList::Create(Folder(files), "layout", "", "Cards", "No levels\nat all", trim, 7, 11,
                                  "Playerms", Temp, 0, 0, 1, 190);
  // The callback holds this fixture's pointer, so the list must not call it once the fixture is
  // gone.
  list->CreateLevelImageFunction = [this](const std::string& path, int& count, int index) {
    return StubThumbnail(path, count, index);
  };
  list->Init();
  list->CurrentLevel = current;
  list->CreateImages(1);
  return list;
}

std::shared_ptr<TImage> ChooserTest::StubThumbnail(const std::string& path, int& count, int index) {
  // Recorded before the refusal below, so MadeFor also lists unreadable levels. Unreadable is
  // matched by bare name, "007" for 007.layout, and a refusal leaves count untouched.
  MadeFor.push_back(path);
  if (Unreadable.count(std::filesystem::path(path).stem().string())) return nullptr;
  count = 10 + index;
  auto image = std::make_shared<TImage>(10, 10);
  image->SetHandle(0, 0);
  return image;
}

}  // namespace choosertest
