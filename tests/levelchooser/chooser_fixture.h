#pragma once
// What the level chooser tests share: the card-table harness (game object,
// click tracker, keys, recorded drawing), a temporary profile folder with
// the arrow buttons and menu sounds, the chooser's cell pictures filed in the
// image bank, and folders of level files made on demand.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "screens/qmlevellist.h"
#include "tests/table/table_harness.h"

class TImage;

namespace choosertest {

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh folder holding the named files (each a small valid layout).
  std::string Folder(const std::vector<std::string>& files);
  // Names "001" to the count, three digits.
  static std::vector<std::string> Numbered(int count);
  // A chooser over a folder of these level names, placed on `current` and
  // built with the stub thumbnail maker.
  std::unique_ptr<QMLevelList> Chooser(const std::vector<std::string>& names, const std::string& current = "",
                                       int trim = 1);

  // The stub thumbnail maker: a 10 x 10 image and a count of 10 + list
  // index; no image for the names in Unreadable.
  std::shared_ptr<TImage> StubThumbnail(const std::string& path, int& count, int index);
  std::set<std::string> Unreadable;
  std::vector<std::string> MadeFor;  // the paths the stub was called for

  testsupport::TTableHarness h;
  std::string Temp;  // ends in "/"
  std::shared_ptr<TImage> LevelBack, LevelHighlight, Check;
};

}  // namespace choosertest
