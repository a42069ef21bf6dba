/*
 * Feeds small files and direct additions to the value list and checks what can be looked up
 * afterwards by index and by name. The file tests write their input into a folder of their own,
 * which is removed after each test, and fatal reports are turned into exceptions so that a failed
 * load can be caught.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/valuelist.h"

namespace {

namespace fs = std::filesystem;

class ValueListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep runs in parallel from sharing a folder.
    dir_ = fs::temp_directory_path() /
           ("tarnwick_values_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    ccGraphicalErrors = 0;  // a fatal report throws instead of showing a box
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // Binary mode keeps "\r\n" exactly as written on every platform.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(ValueListFile, ReadsEveryLineInOrderWithoutTrimming) {
  // The blank line counts as an entry, but the final newline does not start a sixth. "C" has no
  // value and reads as 0.
  auto list = TValueList::Create(Write("values.txt", "A=1\r\nb= 2\nC\n\nA=7\n"));
  ASSERT_EQ(list->Count(), 5u);
  const std::pair<std::string, int> expected[] = {{"A", 1}, {"b", 2}, {"C", 0}, {"", 0}, {"A", 7}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->GetValueByIndex(i)->name, expected[i].first) << i;
    EXPECT_EQ(list->GetValueByIndex(i)->value, expected[i].second) << i;
  }
  // With "A" present twice, the lookup by name returns the first one.
  EXPECT_EQ(list->GetValueByName("A"), list->GetValueByIndex(0));
  EXPECT_EQ(list->GetValueByName("a"), nullptr);
  EXPECT_EQ(list->GetValueByIndex(5), nullptr);
  EXPECT_EQ(list->GetValueByIndex(-1), nullptr);

  // Reading a second file appends to the first.
  list->Read(Write("more.txt", "Z=-3"));
  EXPECT_EQ(list->Count(), 6u);
  EXPECT_EQ(list->GetValueByName("Z")->value, -3);
}

TEST_F(ValueListFile, AMissingFileIsFatal) {
  TValueList list;
  try {
    list.Read((dir_ / "missing.txt").string());
    FAIL() << "no error";
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading file " + (dir_ / "missing.txt").string());
  }
}

TEST(ValueList, EntriesStayPutAndPrintAsNameEqualsValue) {
  TValueList list;
  // This reference must survive the hundred additions below, so the list may not move its entries
  // as it grows.
  TValue& lives = list.AddValue("Lives", 3);
  for (int i = 0; i < 100; ++i) list.AddValue("x", i);
  EXPECT_EQ(&lives, list.GetValueByName("Lives"));
  ::testing::internal::CaptureStdout();
  lives.PrintValue();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Lives=3\n");
}

}  // namespace
